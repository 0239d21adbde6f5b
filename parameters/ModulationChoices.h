#pragma once

#include <array>

// The modulation matrix's sources and destinations under the engine's names. They sit beside the
// parameter table because they are the choice indices of the matrix parameters: the table's
// source and destination choice lists, and each parameter's destination, are written with them.
namespace quarlow::dsp
{
// Modulation sources, in the order of every slot's source choice. Bipolar sources run -1..1,
// the others 0..1.
enum ModSource : int
{
    sourceOff = 0,
    sourceVelocity = 1,
    sourceKey = 2,
    sourceModWheel = 3,
    sourceAftertouch = 4,
    sourceLfo1 = 5,
    sourceDcwEnvOsc1 = 6,
    sourceDcwEnvOsc2 = 7,
    sourceFilterEnv = 8,
    sourceAmpEnv = 9,
    sourceNoteRandom = 10,
    sourceSmoothRandom = 11,
    sourceBeatPhase = 12,
    sourceMacro1 = 13,
    sourceMacro2 = 14,
    sourceMacro3 = 15,
    sourceMacro4 = 16,
    numModSources = 17
};

// Modulation destinations, in the order of every target's destination choice.
enum ModDestination : int
{
    destOff = 0,
    destCutoff = 1,
    destDrive = 2,
    destAmp = 3,
    destOsc1Dcw = 4,
    destOsc2Dcw = 5,
    destSubLevel = 6,
    destPitch = 7,
    destOsc1Level = 8,
    destOsc2Level = 9,
    destOsc2Detune = 10,
    destOsc2DetuneHz = 11,
    destOsc2Phase = 12,
    destSubDcw = 13,
    destResonance = 14,
    destFilterEnv = 15,
    destDrift = 16,
    destLfo1Rate = 17,
    destLfo1Depth = 18,
    destOutput = 19,
    destNoiseLevel = 20,
    destOsc1PulseWidth = 21,
    destOsc2PulseWidth = 22,
    destPdMorph = 23,
    destReeseBeat = 24,
    destReeseSpread = 25,
    destPhaseMix = 26,
    destPhaseNotch = 27,
    destFeedback = 28,
    destMbdLow = 29,
    destMbdMid = 30,
    destMbdHigh = 31,
    destModFxRate = 32,
    destModFxDepth = 33,
    destEqNotchHz = 34,
    destOsc1DcwAttack = 35, // 35..38 osc 1 DCW, 39..42 osc 2 DCW, 43..46 amp, 47..50 filter
    destOsc1DcwDecay = 36,
    destOsc1DcwSustain = 37,
    destOsc1DcwRelease = 38,
    destOsc2DcwAttack = 39,
    destOsc2DcwDecay = 40,
    destOsc2DcwSustain = 41,
    destOsc2DcwRelease = 42,
    destAmpAttack = 43,
    destAmpDecay = 44,
    destAmpSustain = 45,
    destAmpRelease = 46,
    destFilterAttack = 47,
    destFilterDecay = 48,
    destFilterSustain = 49,
    destFilterRelease = 50,
    destMacro1 = 51, // 51..54: no effect in the voice
    destMacro2 = 52,
    destMacro3 = 53,
    destMacro4 = 54,
    destOsc1Semitone = 55,
    destOsc1Fine = 56,
    destOsc2Semitone = 57,
    destOsc2Fine = 58,
    numModDestinations = 59
};
} // namespace quarlow::dsp

namespace quarlow::params
{
// The texts of the source choice, by source.
inline constexpr std::array<const char*, dsp::numModSources> sourceChoices {
    "off",         "velocity",      "key",        "mod wheel", "aftertouch", "lfo 1",
    "dcw env osc 1", "dcw env osc 2", "filter env", "amp env",   "note random", "smooth random",
    "beat phase",  "macro 1",       "macro 2",    "macro 3",   "macro 4",
};

// A destination as the destination choice names it, and as route lists label it.
struct DestinationTexts
{
    const char* choice;
    const char* label;
};

inline constexpr std::array<DestinationTexts, dsp::numModDestinations> destinationTexts { {
    { "off", "OFF" },
    { "cutoff", "CUTOFF" },
    { "drive", "DRIVE" },
    { "amp", "AMP" },
    { "osc1 dcw", "OSC1 DCW" },
    { "osc2 dcw", "OSC2 DCW" },
    { "sub level", "SUB LEVEL" },
    { "pitch", "PITCH" },
    { "osc1 level", "OSC1 LEVEL" },
    { "osc2 level", "OSC2 LEVEL" },
    { "osc2 detune", "OSC2 DETUNE" },
    { "osc2 detune hz", "OSC2 HZ" },
    { "osc2 phase", "OSC2 PHASE" },
    { "sub dcw", "SUB DCW" },
    { "resonance", "RESONANCE" },
    { "filter env", "FILTER ENV" },
    { "drift", "DRIFT" },
    { "lfo1 rate", "LFO1 RATE" },
    { "lfo1 depth", "LFO1 DEPTH" },
    { "output", "OUTPUT" },
    { "noise level", "NOISE LEVEL" },
    { "osc1 pw", "OSC1 PW" },
    { "osc2 pw", "OSC2 PW" },
    { "pd morph", "PD MORPH" },
    { "reese beat", "REESE BEAT" },
    { "reese spread", "REESE SPREAD" },
    { "phase mix", "PHASE MIX" },
    { "phase notch", "PHASE NOTCH" },
    { "feedback", "FEEDBACK" },
    { "mbd low", "MBD LOW" },
    { "mbd mid", "MBD MID" },
    { "mbd high", "MBD HIGH" },
    { "modfx rate", "MODFX RATE" },
    { "modfx depth", "MODFX DEPTH" },
    { "eq notch hz", "EQ NOTCH" },
    { "osc1 dcw atk", "OSC1 ATK" },
    { "osc1 dcw dec", "OSC1 DEC" },
    { "osc1 dcw sus", "OSC1 SUS" },
    { "osc1 dcw rel", "OSC1 REL" },
    { "osc2 dcw atk", "OSC2 ATK" },
    { "osc2 dcw dec", "OSC2 DEC" },
    { "osc2 dcw sus", "OSC2 SUS" },
    { "osc2 dcw rel", "OSC2 REL" },
    { "amp atk", "AMP ATK" },
    { "amp dec", "AMP DEC" },
    { "amp sus", "AMP SUS" },
    { "amp rel", "AMP REL" },
    { "filter atk", "FILTER ATK" },
    { "filter dec", "FILTER DEC" },
    { "filter sus", "FILTER SUS" },
    { "filter rel", "FILTER REL" },
    { "macro 1", "MACRO 1" },
    { "macro 2", "MACRO 2" },
    { "macro 3", "MACRO 3" },
    { "macro 4", "MACRO 4" },
    { "osc1 semi", "OSC1 SEMI" },
    { "osc1 fine", "OSC1 FINE" },
    { "osc2 semi", "OSC2 SEMI" },
    { "osc2 fine", "OSC2 FINE" },
} };
} // namespace quarlow::params
