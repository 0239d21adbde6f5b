#pragma once

// The rows of the parameter table (ParameterTable.h), in the order hosts see them: the code name,
// which is also the parameter's id, the display name, then the facts, written with the builders
// of ParameterFacts.h. The matrix and macro families, which sit between these two lists in host
// order, are made by the table's counting loops.
//
// Ids, order, kinds, ranges and defaults are a contract with every saved sound and host project:
// a new parameter goes at the end of the second list, and no row is ever moved, renamed or removed.
#define QUARLOW_PARAMETERS_BEFORE_FAMILIES(X) \
    X (osc1Wave,         "osc 1 wave",               choice (List::wave, 0).voice (4))                                                             \
    X (osc1DcwDepth,     "osc 1 dcw",                linear (0, 1, 0).shows (percent).voice (35).modulates (dsp::destOsc1Dcw))                     \
    X (osc1DcwAttack,    "osc 1 dcw attack",         envelopeTime (0.005f).modulates (dsp::destOsc1DcwAttack))                                     \
    X (osc1DcwDecay,     "osc 1 dcw decay",          envelopeTime (0.5f).modulates (dsp::destOsc1DcwDecay))                                        \
    X (osc1DcwSustain,   "osc 1 dcw sustain",        linear (0, 1, 0.8f).shows (percent).modulates (dsp::destOsc1DcwSustain))                      \
    X (osc1DcwRelease,   "osc 1 dcw release",        envelopeTime (0.3f).modulates (dsp::destOsc1DcwRelease))                                      \
    X (osc1Level,        "osc 1 level",              linear (-90, 6, 0).shows (decibels).voice (28).modulates (dsp::destOsc1Level))                \
    X (osc1PulseWidth,   "osc 1 pw",                 linear (0.05f, 0.95f, 0.5f).shows (percent).voice (49).modulates (dsp::destOsc1PulseWidth))   \
    X (osc1Semitone,     "osc 1 semitone",           stepped (-24, 24, 0).shows (wholeSemitones).voice (51).modulates (dsp::destOsc1Semitone))     \
    X (osc1Fine,         "osc 1 fine",               stepped (-50, 50, 0).shows (cents).voice (52).modulates (dsp::destOsc1Fine))                  \
    X (syncOsc1,         "osc 1 sync",               toggle (false).voice (11))                                                                    \
    X (osc2Wave,         "osc 2 wave",               choice (List::wave, 0).voice (5))                                                             \
    X (osc2DcwDepth,     "osc 2 dcw",                linear (0, 1, 0).shows (percent).voice (36).modulates (dsp::destOsc2Dcw))                     \
    X (osc2DcwAttack,    "osc 2 dcw attack",         envelopeTime (0.005f).modulates (dsp::destOsc2DcwAttack))                                     \
    X (osc2DcwDecay,     "osc 2 dcw decay",          envelopeTime (0.5f).modulates (dsp::destOsc2DcwDecay))                                        \
    X (osc2DcwSustain,   "osc 2 dcw sustain",        linear (0, 1, 0.8f).shows (percent).modulates (dsp::destOsc2DcwSustain))                      \
    X (osc2DcwRelease,   "osc 2 dcw release",        envelopeTime (0.3f).modulates (dsp::destOsc2DcwRelease))                                      \
    X (osc2Level,        "osc 2 level",              linear (-90, 6, -90).shows (decibels).voice (29).modulates (dsp::destOsc2Level))              \
    X (osc2Detune,       "osc 2 detune",             linear (-100, 100, 0).shows (cents).voice (33).modulates (dsp::destOsc2Detune))               \
    X (osc2DetuneHz,     "osc 2 detune hz",          linear (-20, 20, 0).shows (hertz).voice (34).modulates (dsp::destOsc2DetuneHz))               \
    X (detuneMode,       "detune mode",              choice (List::detuneUnit, 0).voice (2))                                                       \
    X (osc2PhaseOffset,  "osc 2 phase",              linear (-180, 180, 0).shows (degrees).voice (24).modulates (dsp::destOsc2Phase))              \
    X (osc2PulseWidth,   "osc 2 pw",                 linear (0.05f, 0.95f, 0.5f).shows (percent).voice (50).modulates (dsp::destOsc2PulseWidth))   \
    X (osc2Semitone,     "osc 2 semitone",           stepped (-24, 24, 0).shows (wholeSemitones).voice (53).modulates (dsp::destOsc2Semitone))     \
    X (osc2Fine,         "osc 2 fine",               stepped (-50, 50, 0).shows (cents).voice (54).modulates (dsp::destOsc2Fine))                  \
    X (syncOsc2,         "osc 2 sync",               toggle (false).voice (12))                                                                    \
    X (oscRelation,      "osc relation",             choice (List::relation, 0).voice (13))                                                        \
    X (oscDrift,         "drift",                    linear (0, 1, 0).shows (percent).voice (37).modulates (dsp::destDrift))                       \
    X (subMode,          "sub mode",                 choice (List::subMode, 0).voice (7))                                                          \
    X (subWave,          "sub wave",                 choice (List::wave, 0).voice (6))                                                             \
    X (subOctave,        "sub octave",               choice (List::subOctaveShift, 1).voice (8))                                                   \
    X (subSemitone,      "sub semitone",             stepped (-12, 12, 0).shows (wholeSemitones).voice (9))                                        \
    X (subFine,          "sub fine",                 stepped (-50, 50, 0).shows (cents).voice (10))                                                \
    X (subDcwDepth,      "sub dcw",                  linear (0, 1, 0).shows (percent).voice (38).modulates (dsp::destSubDcw))                      \
    X (subLevel,         "sub",                      linear (-120, 0, -90).shows (decibels).voice (30).modulates (dsp::destSubLevel))              \
    X (subDriveSend,     "sub drive send",           linear (0, 1, 1).shows (percent).voice (31))                                                  \
    X (subRouting,       "sub routing",              choice (List::subRouting, 0).voice (19))                                                      \
    X (noiseLevel,       "noise level",              linear (-90, 0, -90).shows (decibels).voice (46).modulates (dsp::destNoiseLevel))             \
    X (noiseColour,      "noise colour",             choice (List::noiseColour, 0).voice (18))                                                     \
    X (noiseRouting,     "noise routing",            linear (0, 1, 0).shows (percent).voice (47))                                                  \
    X (noiseHpf,         "noise hpf",                skewed (20, 8000, 0.25f, 20).shows (number).voice (48))                                       \
    X (mode,             "mode",                     choice (List::oscMode, 0).voice (1))                                                          \
    X (driveMix,         "drive mix",                linear (0, 1, 1).shows (percent).voice (56))                                                  \
    X (drive,            "drive",                    linear (0, 24, 0).shows (decibels).voice (32).modulates (dsp::destDrive))                     \
    X (velToDrive,       "vel\xe2\x86\x92" "drive",  linear (0, 1, 0).shows (percent).voice (21))                                                  \
    X (driveGain,        "drive makeup",             linear (-12, 24, 0).shows (decibels).voice (55))                                              \
    X (driveAutoMakeup,  "auto makeup",              toggle (false).voice (16))                                                                    \
    X (driveMode,        "drive mode",               choice (List::driveMode, 0).voice (14))                                                       \
    X (drivePosition,    "drive position",           choice (List::drivePosition, 0).voice (15))                                                   \
    X (feedbackAmount,   "feedback",                 linear (0, 1, 0).shows (decibels).voice (67).modulates (dsp::destFeedback))                   \
    X (feedbackTone,     "feedback tone",            centred (80, 12000, 2500).shows (hertz).voice (68))                                           \
    X (feedbackPosition, "feedback position",        choice (List::feedbackPosition, 0).voice (69))                                                \
    X (filterEnabled,    "filter enabled",           toggle (true).voice (57))                                                                     \
    X (filterCutoff,     "cutoff",                   centred (20, 20000, 20000).shows (hertz).voice (39).modulates (dsp::destCutoff))              \
    X (filterReso,       "resonance",                linear (0, 1, 0).shows (percent).voice (40).modulates (dsp::destResonance))                   \
    X (filterEnvAmount,  "env amount",               linear (-48, 48, 0).shows (semitones).voice (41).modulates (dsp::destFilterEnv))               \
    X (velToFilterEnv,   "vel\xe2\x86\x92" "filter", linear (0, 1, 0).shows (percent).voice (20))                                                  \
    X (filterModel,      "filter model",             choice (List::filterModel, 0).voice (17))                                                     \
    X (phaseMix,         "phase mix",                linear (0, 1, 0.5f).shows (degrees).voice (64).modulates (dsp::destPhaseMix))                 \
    X (phaseStereo,      "phase stereo",             linear (0, 1, 0).shows (degrees).voice (65))                                                  \
    X (phaseNotch,       "phase notch",              linear (0, 1, 1).shows (degrees).voice (66).modulates (dsp::destPhaseNotch))                  \
    X (filterAttack,     "filter attack",            envelopeTime (0.005f).modulates (dsp::destFilterAttack))                                      \
    X (filterDecay,      "filter decay",             envelopeTime (0.5f).modulates (dsp::destFilterDecay))                                         \
    X (filterSustain,    "filter sustain",           linear (0, 1, 0.6f).shows (percent).modulates (dsp::destFilterSustain))                       \
    X (filterRelease,    "filter release",           envelopeTime (0.3f).modulates (dsp::destFilterRelease))                                       \
    X (ampAttack,        "amp attack",               envelopeTime (0.005f).modulates (dsp::destAmpAttack))                                         \
    X (ampDecay,         "amp decay",                envelopeTime (0.1f).modulates (dsp::destAmpDecay))                                            \
    X (ampSustain,       "amp sustain",              linear (0, 1, 1).shows (percent).modulates (dsp::destAmpSustain))                             \
    X (ampRelease,       "amp release",              envelopeTime (0.2f).modulates (dsp::destAmpRelease))                                          \
    X (velToAmpEnv,      "vel\xe2\x86\x92" "amp",    linear (0, 1, 0).shows (percent).voice (22))                                                  \
    X (ampEnvCurve,      "amp env curve",            choice (List::ampCurve, 0).voice (23))                                                        \
    X (glideTime,        "glide",                    centred (0, 2, 0).shows (seconds).voice (26))                                                 \
    X (legato,           "legato",                   toggle (false))                                                                               \
    X (phaseMode,        "phase",                    choice (List::phaseMode, 2).voice (0))                                                        \
    X (stereoMode,       "stereo",                   choice (List::stereoMode, 1))                                                                 \
    X (stereoWidth,      "stereo width",             linear (0, 1, 0).shows (percent).voice (3))                                                   \
    X (octave,           "octave",                   choice (List::octaveShift, 2).voice (27))                                                     \
    X (reeseBeat,        "beat",                     linear (0, 20, 0).shows (number).voice (60).modulates (dsp::destReeseBeat))                   \
    X (reeseSpread,      "spread",                   linear (0, 1, 0).shows (percent).voice (61).modulates (dsp::destReeseSpread))                 \
    X (reeseLock,        "lock",                     toggle (false).voice (62))                                                                    \
    X (pdMorphAmount,    "pd morph",                 linear (0, 1, 0).shows (decibels).voice (63).modulates (dsp::destPdMorph))                    \
    X (monoLowEnabled,   "mono low",                 toggle (true).voice (58))                                                                     \
    X (monoLowFreq,      "mono low freq",            centred (40, 300, 120).shows (hertz).voice (59))                                              \
    X (outputGain,       "output",                   linear (-60, 6, -6).shows (decibels).voice (42).modulates (dsp::destOutput).hostOutputGain()) \
    X (lfo1Rate,         "lfo 1 rate",               centred (0.05f, 20, 1).shows (number).voice (43).modulates (dsp::destLfo1Rate))               \
    X (lfo1Depth,        "lfo 1 depth",              linear (0, 1, 0).shows (percent).voice (44).modulates (dsp::destLfo1Depth))                   \
    X (lfo1Shape,        "lfo 1 shape",              choice (List::lfoShape, 0))                                                                   \
    X (lfo1Sync,         "lfo 1 sync",               choice (List::lfoSync, 0))                                                                    \
    X (lfoSyncBpm,       "sync bpm",                 linear (40, 240, 120).shows (number))                                                         \
    X (lfo1Phase,        "lfo 1 phase",              linear (-180, 180, 0).shows (degrees).voice (45))                                             \
    X (lfo1Retrig,       "lfo 1 retrig",             choice (List::lfoRetrigger, 0).voice (25))                                                    \
    X (mbdEnable,        "mb drive on",              toggle (false).voice (70))                                                                    \
    X (mbdMix,           "mb drive mix",             linear (0, 1, 1).shows (percent).voice (71))                                                  \
    X (mbdLowAmount,     "mb low",                   linear (0, 24, 0).shows (decibels).voice (72).modulates (dsp::destMbdLow))                    \
    X (mbdMidAmount,     "mb mid",                   linear (0, 24, 0).shows (decibels).voice (73).modulates (dsp::destMbdMid))                    \
    X (mbdHighAmount,    "mb high",                  linear (0, 24, 0).shows (decibels).voice (74).modulates (dsp::destMbdHigh))                   \
    X (mbdLowCross,      "mb low xover",             centred (60, 600, 200).shows (hertz).voice (75))                                              \
    X (mbdHighCross,     "mb high xover",            centred (800, 8000, 2200).shows (hertz).voice (76))                                           \
    X (mbdLowMode,       "mb low mode",              choice (List::bandMode, 0).voice (77))                                                        \
    X (mbdMidMode,       "mb mid mode",              choice (List::bandMode, 0).voice (78))                                                        \
    X (mbdHighMode,      "mb high mode",             choice (List::bandMode, 0).voice (79))                                                        \
    X (modFxEnable,      "mod fx on",                toggle (false).voice (80))                                                                    \
    X (modFxMode,        "mod fx mode",              choice (List::modFxMode, 0).voice (81))                                                       \
    X (modFxRate,        "mod fx rate",              centred (0.05f, 8, 0.6f).shows (number).voice (82).modulates (dsp::destModFxRate))            \
    X (modFxDepth,       "mod fx depth",             linear (0, 1, 0.5f).shows (percent).voice (83).modulates (dsp::destModFxDepth))               \
    X (modFxFeedback,    "mod fx fdbk",              linear (0, 0.95f, 0).shows (decibels).voice (84))                                             \
    X (modFxMix,         "mod fx mix",               linear (0, 1, 0.5f).shows (percent).voice (85))                                               \
    X (postEqEnable,     "post eq on",               toggle (false).voice (86))                                                                    \
    X (postEqTilt,       "tilt",                     linear (-12, 12, 0).shows (decibels).voice (87))                                              \
    X (postEqNotchHz,    "notch hz",                 centred (80, 8000, 800).shows (hertz).voice (88).modulates (dsp::destEqNotchHz))              \
    X (postEqNotchDepth, "notch depth",              linear (0, 1, 0).shows (percent).voice (89))                                                  \
    X (delayEnable,      "delay on",                 toggle (false))                                                                               \
    X (delayPingPong,    "delay mode",               choice (List::delayMode, 0))                                                                  \
    X (delayTimeMs,      "delay time",               centred (1, 1500, 250).shows (milliseconds))                                                  \
    X (delayFeedback,    "delay fdbk",               linear (0, 0.95f, 0.4f).shows (decibels))                                                     \
    X (delayTone,        "delay tone",               centred (200, 20000, 6000).shows (hertz))                                                     \
    X (delayMix,         "delay mix",                linear (0, 1, 0.3f).shows (percent))                                                          \
    X (reverbEnable,     "reverb on",                toggle (false))                                                                               \
    X (reverbPredelayMs, "reverb predelay",          linear (0, 200, 10).shows (milliseconds))                                                     \
    X (reverbBandwidth,  "reverb bandwidth",         linear (0, 1, 0.7f).shows (percent))                                                          \
    X (reverbDecay,      "reverb decay",             linear (0, 0.95f, 0.6f).shows (display (Text::time, Label::percent)))                         \
    X (reverbDamping,    "reverb damping",           linear (0, 1, 0.4f).shows (percent))                                                          \
    X (reverbMix,        "reverb mix",               linear (0, 1, 0.25f).shows (percent))                                                         \
    X (crushEnable,      "crush on",                 toggle (false))                                                                               \
    X (crushBits,        "crush bits",               linear (4, 16, 12).shows (number))                                                            \
    X (crushRateHz,      "crush rate",               centred (100, 96000, 22050).shows (hertz))                                                    \
    X (crushJitter,      "crush jitter",             linear (0, 1, 0).shows (percent))                                                             \
    X (crushDither,      "crush dither",             choice (List::dither, 0))                                                                     \
    X (crushMix,         "crush mix",                linear (0, 1, 0.5f).shows (percent))                                                          \
    X (keyRoot,          "key",                      choice (List::key, 0))                                                                        \
    X (keyScale,         "scale",                    choice (List::scale, 0))                                                                      \
    X (performMode,      "perform mode",             choice (List::performMode, 0))                                                                \
    X (holdReleaseMode,  "hold release",             choice (List::holdRelease, 0))                                                                \
    X (seqRetrigger,     "seq retrigger",            toggle (false))                                                                               \
    X (patternRoot,      "pattern root",             stepped (0, 127, 60).shows (wholeSemitones))                                                  \
    X (patternSyncDiv,   "pattern division",         choice (List::division, 4))                                                                   \
    X (arpMode,          "arp mode",                 choice (List::arpMode, 0))                                                                    \
    X (arpRate,          "arp rate",                 choice (List::division, 4))                                                                   \
    X (arpOctaves,       "arp octaves",              stepped (1, 4, 1).shows (count))                                                              \
    X (arpGate,          "arp gate",                 linear (0.05f, 1, 0.5f).shows (percent))                                                      \
    X (arpSwing,         "arp swing",                linear (0, 0.75f, 0).shows (percent))

#define QUARLOW_PARAMETERS_AFTER_FAMILIES(X) \
    X (limiterEnable,    "limiter on",               toggle (true))                                                                                \
    X (limiterCeilingDb, "limiter ceiling",          linear (-12, 0, -0.3f).shows (decibels))                                                      \
    X (limiterReleaseMs, "limiter release",          linear (10, 500, 80).shows (milliseconds))                                                    \
    X (character,        "character",                linear (0, 1, 0.35f).shows (percent).voice (90))
