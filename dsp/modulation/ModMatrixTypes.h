#pragma once

// ModSource and ModDestination: the choice indices of the matrix parameters.
#include "parameters/ChoiceLists.h"

namespace quarlow::dsp
{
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

static_assert (params::choiceTexts (params::List::matrixMode).size == matrixAbsolute + 1);
static_assert (params::choiceTexts (params::List::matrixCurve).size == curveExponential + 1);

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
