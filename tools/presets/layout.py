"""The synth's parameter layout as the preset tool needs it: ids, ranges, steps, defaults, choices.

It mirrors processor/ParameterLayout.cpp. The tool uses it to write choices by name, to leave out
values equal to their default and to refuse a value outside its range; the processor tests check
the written files against the real layout, so a drift between the two fails there.
"""

FLOAT, CHOICE, BOOL = "float", "choice", "bool"

WAVES = ["saw", "square", "pulse", "sinepulse", "halfsine", "ressaw", "restriangle", "restrapezoid", "pwm",
         "respulse"]

SOURCES = ["off", "velocity", "key", "mod wheel", "aftertouch", "lfo 1", "dcw env osc 1", "dcw env osc 2",
           "filter env", "amp env", "note random", "smooth random", "beat phase", "macro 1", "macro 2",
           "macro 3", "macro 4"]

DESTINATIONS = ["off", "cutoff", "drive", "amp", "osc1 dcw", "osc2 dcw", "sub level", "pitch", "osc1 level",
                "osc2 level", "osc2 detune", "osc2 detune hz", "osc2 phase", "sub dcw", "resonance",
                "filter env", "drift", "lfo1 rate", "lfo1 depth", "output", "noise level", "osc1 pw", "osc2 pw",
                "pd morph", "reese beat", "reese spread", "phase mix", "phase notch", "feedback", "mbd low",
                "mbd mid", "mbd high", "modfx rate", "modfx depth", "eq notch hz", "osc1 dcw atk",
                "osc1 dcw dec", "osc1 dcw sus", "osc1 dcw rel", "osc2 dcw atk", "osc2 dcw dec", "osc2 dcw sus",
                "osc2 dcw rel", "amp atk", "amp dec", "amp sus", "amp rel", "filter atk", "filter dec",
                "filter sus", "filter rel", "macro 1", "macro 2", "macro 3", "macro 4", "osc1 semi",
                "osc1 fine", "osc2 semi", "osc2 fine"]

# The parameter a destination stands for, where it has one (the macro's stored "dest").
DESTINATION_PARAMETERS = {
    "cutoff": "filterCutoff", "drive": "drive", "osc1 dcw": "osc1DcwDepth", "osc2 dcw": "osc2DcwDepth",
    "sub level": "subLevel", "osc1 level": "osc1Level", "osc2 level": "osc2Level", "osc2 detune": "osc2Detune",
    "osc2 detune hz": "osc2DetuneHz", "osc2 phase": "osc2PhaseOffset", "sub dcw": "subDcwDepth",
    "resonance": "filterReso", "filter env": "filterEnvAmount", "drift": "oscDrift", "lfo1 rate": "lfo1Rate",
    "lfo1 depth": "lfo1Depth", "output": "outputGain", "noise level": "noiseLevel",
    "osc1 pw": "osc1PulseWidth", "osc2 pw": "osc2PulseWidth", "pd morph": "pdMorphAmount",
    "reese beat": "reeseBeat", "reese spread": "reeseSpread", "phase mix": "phaseMix",
    "phase notch": "phaseNotch", "feedback": "feedbackAmount", "mbd low": "mbdLowAmount",
    "mbd mid": "mbdMidAmount", "mbd high": "mbdHighAmount", "modfx rate": "modFxRate",
    "modfx depth": "modFxDepth", "eq notch hz": "postEqNotchHz", "osc1 semi": "osc1Semitone",
    "osc1 fine": "osc1Fine", "osc2 semi": "osc2Semitone", "osc2 fine": "osc2Fine",
}

DIVISIONS = ["1/4", "1/4t", "1/8", "1/8t", "1/16", "1/16t", "1/32"]
OCTAVE_SHIFTS = ["-2", "-1", "0", "+1", "+2"]

CHOICES = {
    "wave": WAVES,
    "detune unit": ["ct", "hz"],
    "relation": ["free", "linked", "clone"],
    "sub mode": ["sine", "pd"],
    "octave shift": OCTAVE_SHIFTS,
    "sub routing": ["drive blend", "clean post"],
    "noise colour": ["white", "pink", "brown"],
    "osc mode": ["mix", "ring"],
    "drive mode": ["soft", "diode", "fold"],
    "drive position": ["pre filter", "post filter"],
    "feedback position": ["pre drive", "post filter"],
    "filter model": ["ladder", "diode", "state", "phase"],
    "amp curve": ["lin", "log", "exp"],
    "phase mode": ["free", "1st", "per"],
    "stereo mode": ["wide", "mono"],
    "lfo shape": ["sine", "tri", "sqr", "s&h"],
    "lfo sync": ["free", "sync"],
    "lfo retrig": ["free", "retrig"],
    "band mode": ["follow", "soft", "diode", "fold"],
    "mod fx mode": ["chorus", "flanger", "phaser"],
    "delay mode": ["stereo", "ping-pong"],
    "dither": ["off", "tpdf"],
    "key": ["c", "c#", "d", "d#", "e", "f", "f#", "g", "g#", "a", "a#", "b"],
    "scale": ["chromatic", "major", "minor", "harm minor", "dorian", "phrygian", "lydian", "mixolydian",
              "locrian", "pent major", "pent minor", "blues"],
    "perform mode": ["off", "sequencer", "arp"],
    "hold release": ["stop", "finish loop", "latch"],
    "division": DIVISIONS,
    "arp mode": ["up", "down", "up-down", "random", "as played"],
    "matrix mode": ["up", "down", "bidir", "abs"],
    "matrix curve": ["lin", "exp"],
    "source": SOURCES,
    "destination": DESTINATIONS,
}

# (id, FLOAT, start, end, step, default) | (id, CHOICE, list, default index) | (id, BOOL, default)
_SINGLE = [
    ("osc1Wave", CHOICE, "wave", 0),
    ("osc1DcwDepth", FLOAT, 0, 1, 0, 0),
    ("osc1DcwAttack", FLOAT, 0.001, 8, 0, 0.005),
    ("osc1DcwDecay", FLOAT, 0.001, 8, 0, 0.5),
    ("osc1DcwSustain", FLOAT, 0, 1, 0, 0.8),
    ("osc1DcwRelease", FLOAT, 0.001, 8, 0, 0.3),
    ("osc1Level", FLOAT, -90, 6, 0, 0),
    ("osc1PulseWidth", FLOAT, 0.05, 0.95, 0, 0.5),
    ("osc1Semitone", FLOAT, -24, 24, 1, 0),
    ("osc1Fine", FLOAT, -50, 50, 1, 0),
    ("syncOsc1", BOOL, 0),
    ("osc2Wave", CHOICE, "wave", 0),
    ("osc2DcwDepth", FLOAT, 0, 1, 0, 0),
    ("osc2DcwAttack", FLOAT, 0.001, 8, 0, 0.005),
    ("osc2DcwDecay", FLOAT, 0.001, 8, 0, 0.5),
    ("osc2DcwSustain", FLOAT, 0, 1, 0, 0.8),
    ("osc2DcwRelease", FLOAT, 0.001, 8, 0, 0.3),
    ("osc2Level", FLOAT, -90, 6, 0, -90),
    ("osc2Detune", FLOAT, -100, 100, 0, 0),
    ("osc2DetuneHz", FLOAT, -20, 20, 0, 0),
    ("detuneMode", CHOICE, "detune unit", 0),
    ("osc2PhaseOffset", FLOAT, -180, 180, 0, 0),
    ("osc2PulseWidth", FLOAT, 0.05, 0.95, 0, 0.5),
    ("osc2Semitone", FLOAT, -24, 24, 1, 0),
    ("osc2Fine", FLOAT, -50, 50, 1, 0),
    ("syncOsc2", BOOL, 0),
    ("oscRelation", CHOICE, "relation", 0),
    ("oscDrift", FLOAT, 0, 1, 0, 0),
    ("subMode", CHOICE, "sub mode", 0),
    ("subWave", CHOICE, "wave", 0),
    ("subOctave", CHOICE, "octave shift", 1),
    ("subSemitone", FLOAT, -12, 12, 1, 0),
    ("subFine", FLOAT, -50, 50, 1, 0),
    ("subDcwDepth", FLOAT, 0, 1, 0, 0),
    ("subLevel", FLOAT, -120, 0, 0, -90),
    ("subDriveSend", FLOAT, 0, 1, 0, 1),
    ("subRouting", CHOICE, "sub routing", 0),
    ("noiseLevel", FLOAT, -90, 0, 0, -90),
    ("noiseColour", CHOICE, "noise colour", 0),
    ("noiseRouting", FLOAT, 0, 1, 0, 0),
    ("noiseHpf", FLOAT, 20, 8000, 0, 20),
    ("mode", CHOICE, "osc mode", 0),
    ("driveMix", FLOAT, 0, 1, 0, 1),
    ("drive", FLOAT, 0, 24, 0, 0),
    ("velToDrive", FLOAT, 0, 1, 0, 0),
    ("driveGain", FLOAT, -12, 24, 0, 0),
    ("driveAutoMakeup", BOOL, 0),
    ("driveMode", CHOICE, "drive mode", 0),
    ("drivePosition", CHOICE, "drive position", 0),
    ("feedbackAmount", FLOAT, 0, 1, 0, 0),
    ("feedbackTone", FLOAT, 80, 12000, 0, 2500),
    ("feedbackPosition", CHOICE, "feedback position", 0),
    ("filterEnabled", BOOL, 1),
    ("filterCutoff", FLOAT, 20, 20000, 0, 20000),
    ("filterReso", FLOAT, 0, 1, 0, 0),
    ("filterEnvAmount", FLOAT, -48, 48, 0, 0),
    ("velToFilterEnv", FLOAT, 0, 1, 0, 0),
    ("filterModel", CHOICE, "filter model", 0),
    ("phaseMix", FLOAT, 0, 1, 0, 0.5),
    ("phaseStereo", FLOAT, 0, 1, 0, 0),
    ("phaseNotch", FLOAT, 0, 1, 0, 1),
    ("filterAttack", FLOAT, 0.001, 8, 0, 0.005),
    ("filterDecay", FLOAT, 0.001, 8, 0, 0.5),
    ("filterSustain", FLOAT, 0, 1, 0, 0.6),
    ("filterRelease", FLOAT, 0.001, 8, 0, 0.3),
    ("ampAttack", FLOAT, 0.001, 8, 0, 0.005),
    ("ampDecay", FLOAT, 0.001, 8, 0, 0.1),
    ("ampSustain", FLOAT, 0, 1, 0, 1),
    ("ampRelease", FLOAT, 0.001, 8, 0, 0.2),
    ("velToAmpEnv", FLOAT, 0, 1, 0, 0),
    ("ampEnvCurve", CHOICE, "amp curve", 0),
    ("glideTime", FLOAT, 0, 2, 0, 0),
    ("legato", BOOL, 0),
    ("phaseMode", CHOICE, "phase mode", 2),
    ("stereoMode", CHOICE, "stereo mode", 1),
    ("stereoWidth", FLOAT, 0, 1, 0, 0),
    ("octave", CHOICE, "octave shift", 2),
    ("reeseBeat", FLOAT, 0, 20, 0, 0),
    ("reeseSpread", FLOAT, 0, 1, 0, 0),
    ("reeseLock", BOOL, 0),
    ("pdMorphAmount", FLOAT, 0, 1, 0, 0),
    ("monoLowEnabled", BOOL, 1),
    ("monoLowFreq", FLOAT, 40, 300, 0, 120),
    ("outputGain", FLOAT, -60, 6, 0, -6),
    ("lfo1Rate", FLOAT, 0.05, 20, 0, 1),
    ("lfo1Depth", FLOAT, 0, 1, 0, 0),
    ("lfo1Shape", CHOICE, "lfo shape", 0),
    ("lfo1Sync", CHOICE, "lfo sync", 0),
    ("lfoSyncBpm", FLOAT, 40, 240, 0, 120),
    ("lfo1Phase", FLOAT, -180, 180, 0, 0),
    ("lfo1Retrig", CHOICE, "lfo retrig", 0),
    ("mbdEnable", BOOL, 0),
    ("mbdMix", FLOAT, 0, 1, 0, 1),
    ("mbdLowAmount", FLOAT, 0, 24, 0, 0),
    ("mbdMidAmount", FLOAT, 0, 24, 0, 0),
    ("mbdHighAmount", FLOAT, 0, 24, 0, 0),
    ("mbdLowCross", FLOAT, 60, 600, 0, 200),
    ("mbdHighCross", FLOAT, 800, 8000, 0, 2200),
    ("mbdLowMode", CHOICE, "band mode", 0),
    ("mbdMidMode", CHOICE, "band mode", 0),
    ("mbdHighMode", CHOICE, "band mode", 0),
    ("modFxEnable", BOOL, 0),
    ("modFxMode", CHOICE, "mod fx mode", 0),
    ("modFxRate", FLOAT, 0.05, 8, 0, 0.6),
    ("modFxDepth", FLOAT, 0, 1, 0, 0.5),
    ("modFxFeedback", FLOAT, 0, 0.95, 0, 0),
    ("modFxMix", FLOAT, 0, 1, 0, 0.5),
    ("postEqEnable", BOOL, 0),
    ("postEqTilt", FLOAT, -12, 12, 0, 0),
    ("postEqNotchHz", FLOAT, 80, 8000, 0, 800),
    ("postEqNotchDepth", FLOAT, 0, 1, 0, 0),
    ("delayEnable", BOOL, 0),
    ("delayPingPong", CHOICE, "delay mode", 0),
    ("delayTimeMs", FLOAT, 1, 1500, 0, 250),
    ("delayFeedback", FLOAT, 0, 0.95, 0, 0.4),
    ("delayTone", FLOAT, 200, 20000, 0, 6000),
    ("delayMix", FLOAT, 0, 1, 0, 0.3),
    ("reverbEnable", BOOL, 0),
    ("reverbPredelayMs", FLOAT, 0, 200, 0, 10),
    ("reverbBandwidth", FLOAT, 0, 1, 0, 0.7),
    ("reverbDecay", FLOAT, 0, 0.95, 0, 0.6),
    ("reverbDamping", FLOAT, 0, 1, 0, 0.4),
    ("reverbMix", FLOAT, 0, 1, 0, 0.25),
    ("crushEnable", BOOL, 0),
    ("crushBits", FLOAT, 4, 16, 0, 12),
    ("crushRateHz", FLOAT, 100, 96000, 0, 22050),
    ("crushJitter", FLOAT, 0, 1, 0, 0),
    ("crushDither", CHOICE, "dither", 0),
    ("crushMix", FLOAT, 0, 1, 0, 0.5),
    ("keyRoot", CHOICE, "key", 0),
    ("keyScale", CHOICE, "scale", 0),
    ("performMode", CHOICE, "perform mode", 0),
    ("holdReleaseMode", CHOICE, "hold release", 0),
    ("seqRetrigger", BOOL, 0),
    ("patternRoot", FLOAT, 0, 127, 1, 60),
    ("patternSyncDiv", CHOICE, "division", 4),
    ("arpMode", CHOICE, "arp mode", 0),
    ("arpRate", CHOICE, "division", 4),
    ("arpOctaves", FLOAT, 1, 4, 1, 1),
    ("arpGate", FLOAT, 0.05, 1, 0, 0.5),
    ("arpSwing", FLOAT, 0, 0.75, 0, 0),
]


def _families():
    rows = []
    for n in range(1, 5):
        rows.append(("macro%dValue" % n, FLOAT, 0, 1, 0, 0))
    for n in range(1, 9):
        rows.append(("mod%dSource" % n, CHOICE, "source", 1 if n == 1 else 0))
        rows.append(("matrix%dMode" % n, CHOICE, "matrix mode", 0))
        rows.append(("matrix%dCurve" % n, CHOICE, "matrix curve", 0))
        for m in range(1, 9):
            first = n == 1 and m == 1
            rows.append(("mod%dTarget%dDest" % (n, m), CHOICE, "destination", 3 if first else 0))
            rows.append(("mod%dTarget%dDepth" % (n, m), FLOAT, -1, 1, 0, 0.5 if first else 0))
    macro_defaults = {
        1: [("drive", 0.35), ("filter env", 0.25), ("resonance", 0.18), ("mbd mid", 0.22)],
        2: [("drift", 0.4), ("lfo1 depth", 0.25), ("lfo1 rate", 0.2), ("modfx depth", 0.22)],
        3: [("cutoff", -0.4), ("sub level", 0.35), ("sub dcw", 0.2), ("mbd low", 0.22)],
        4: [("noise level", 0.55), ("cutoff", 0.18), ("osc1 dcw", 0.14), ("eq notch hz", 0.18)],
    }
    for k in range(1, 5):
        for t in range(1, 9):
            dest, depth = macro_defaults[k][t - 1] if t <= 4 else ("off", 0)
            rows.append(("macro%dTarget%dDest" % (k, t), CHOICE, "destination", DESTINATIONS.index(dest)))
            rows.append(("macro%dTarget%dDepth" % (k, t), FLOAT, -1, 1, 0, depth))
    rows += [
        ("limiterEnable", BOOL, 1),
        ("limiterCeilingDb", FLOAT, -12, 0, 0, -0.3),
        ("limiterReleaseMs", FLOAT, 10, 500, 0, 80),
        ("character", FLOAT, 0, 1, 0, 0.35),
    ]
    return rows


class Parameter:
    def __init__(self, row):
        self.id, self.kind = row[0], row[1]
        if self.kind == FLOAT:
            self.start, self.end, self.step, self.default = row[2], row[3], row[4], row[5]
            self.choices = None
        elif self.kind == CHOICE:
            self.choices = CHOICES[row[2]]
            self.start, self.end, self.step, self.default = 0, len(self.choices) - 1, 1, row[3]
        else:
            self.choices = None
            self.start, self.end, self.step, self.default = 0, 1, 1, row[2]

    def plain(self, value):
        """The stored number for a value written in the table (a choice may be given by its text)."""
        if self.kind == CHOICE and isinstance(value, str):
            if value not in self.choices:
                raise ValueError("%s: no choice %r (choices: %s)" % (self.id, value, ", ".join(self.choices)))
            return self.choices.index(value)
        if self.kind == BOOL:
            if not isinstance(value, bool) and value not in (0, 1):
                raise ValueError("%s: %r is not on or off" % (self.id, value))
            return 1 if value else 0
        if isinstance(value, bool) or not isinstance(value, (int, float)):
            raise ValueError("%s: %r is not a number" % (self.id, value))
        if not self.start <= value <= self.end:
            raise ValueError("%s: %r is outside %g..%g" % (self.id, value, self.start, self.end))
        if self.step and value != int(value):
            raise ValueError("%s: %r is not a whole step" % (self.id, value))
        return value


PARAMETERS = [Parameter(row) for row in _SINGLE + _families()]
BY_ID = {p.id: p for p in PARAMETERS}
assert len(PARAMETERS) == 365, len(PARAMETERS)
