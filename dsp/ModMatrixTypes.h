#pragma once

namespace quarlow::dsp
{
// Modulation sources, in the order of every "mod<n>Source" choice. Bipolar sources run -1..1,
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

// How a slot maps its source before the depth: "up", "down", "bidir", "abs".
enum MatrixMode : int
{
    matrixUp = 0,
    matrixDown = 1,
    matrixBidirectional = 2,
    matrixAbsolute = 3
};

enum MatrixCurve : int
{
    curveLinear = 0,
    curveExponential = 1
};

// Modulation destinations, in the order of every "...Dest" choice.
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
    destOsc2DcwAttack = 39,
    destAmpAttack = 43,
    destFilterAttack = 47,
    destMacro1 = 51, // 51..54: no effect in the voice
    destOsc1Semitone = 55,
    destOsc1Fine = 56,
    destOsc2Semitone = 57,
    destOsc2Fine = 58,
    numModDestinations = 59
};

constexpr int numEnvelopeTimeDestinations = 16; // 35..50

constexpr bool isBipolarSource (int source) noexcept
{
    return source == sourceLfo1 || source == sourceNoteRandom || source == sourceSmoothRandom || source == sourceBeatPhase;
}

// Whether an "abs" route may set the destination outright; the others fall back to adding.
constexpr bool destinationAcceptsSet (int destination) noexcept
{
    return (destination >= destCutoff && destination <= destSubLevel)
        || (destination >= destOsc1Level && destination <= destOsc2DetuneHz)
        || (destination >= destSubDcw && destination <= destEqNotchHz);
}

// What one unit of route amount is worth at each destination (semitones, dB, Hz, cents,
// octaves or plain amounts); the amp destination multiplies instead and has none.
constexpr float destinationUnit (int destination) noexcept
{
    switch (destination)
    {
        case destCutoff: case destPitch: case destFilterEnv: case destEqNotchHz: return 48.0f;
        case destDrive: case destOutput: case destMbdLow: case destMbdMid: case destMbdHigh: return 24.0f;
        case destSubLevel: case destOsc1Level: case destOsc2Level: case destNoiseLevel: return 60.0f;
        case destOsc2Detune: return 100.0f;
        case destOsc2DetuneHz: case destLfo1Rate: case destReeseBeat: return 20.0f;
        case destOsc2Phase: return 180.0f;
        case destOsc1PulseWidth: case destOsc2PulseWidth: return 0.45f;
        case destModFxRate: return 8.0f;
        case destOsc1Semitone: case destOsc2Semitone: return 12.0f;
        case destOsc1Fine: case destOsc2Fine: return 0.5f;
        case destAmp: case destOff: return 0.0f;
        default: break;
    }

    if (destination >= destOsc1DcwAttack && destination < destMacro1)
        return (destination - destOsc1DcwAttack) % 4 == 2 ? 1.0f : 4.0f; // sustain, else octaves

    if (destination >= destMacro1 && destination < destOsc1Semitone)
        return 0.0f;

    return 1.0f;
}
} // namespace quarlow::dsp
