#pragma once

#include "dsp/modulation/ModMatrixTypes.h"
#include "VoiceSmoothers.h"

#include <array>
#include <cstdint>
#include <initializer_list>

namespace quarlow::dsp
{
// The voice's control loop derives most of its settings from smoothers and matrix
// destinations alone. Grouped by what they read, a group whose smoothers all rest and whose
// destinations no moving route reaches gives the same result on every sample of a chunk, so
// it is worked out on the chunk's first sample only. Osc 1 and osc 2 destinations of one kind
// share a group, so that the clone copy (osc 2 takes osc 1's result) stays inside it.
enum VoiceControlGroup : int
{
    controlPitch,          // bend, spread, detune, semitone ratios
    controlBeat,           // reese beat and its spread share
    controlDrift,          // drift amount
    controlShape,          // DCW depths, morph, sub DCW, pulse widths
    controlLevels,         // source gains, sub send
    controlDrive,          // drive, its gain and mix, filter amount
    controlFilter,         // cutoff base and modulation, resonance, phase filter
    controlMultiband,      // multiband mix, crossovers, band amounts
    controlEffects,        // modulation effect and post equaliser
    controlOutput,         // output gain and amp factors
    controlNoise,          // noise level, routing, high-pass
    controlFeedback,       // feedback amount and tone
    controlEnvelopeTimes,  // osc 2 phase and envelope-time modulation, kept for later
    numVoiceControlGroups
};

struct VoiceControlGroupInputs
{
    std::uint64_t smoothers = 0;    // a bit per smoother: Linear index, Ratio index + numLinear
    std::uint64_t destinations = 0; // a bit per ModDestination
};

namespace voice_control_detail
{
using S = VoiceSmoothers;

template <typename Id>
constexpr std::uint64_t bitsOf (std::initializer_list<Id> ids, int offset = 0)
{
    std::uint64_t mask = 0;
    for (const auto id : ids)
        mask |= std::uint64_t { 1 } << (offset + static_cast<int> (id));
    return mask;
}

constexpr std::uint64_t linear (std::initializer_list<S::Linear> ids) { return bitsOf (ids); }
constexpr std::uint64_t ratio (std::initializer_list<S::Ratio> ids) { return bitsOf (ids, S::numLinear); }
constexpr std::uint64_t destinations (std::initializer_list<int> ids) { return bitsOf (ids); }

constexpr std::uint64_t destinationRange (int first, int count)
{
    std::uint64_t mask = 0;
    for (int d = first; d < first + count; ++d)
        mask |= std::uint64_t { 1 } << d;
    return mask;
}
} // namespace voice_control_detail

// What each group reads. Every smoother and destination the group's code touches must be here.
inline constexpr std::array<VoiceControlGroupInputs, numVoiceControlGroups> voiceControlGroupInputs = []
{
    using namespace voice_control_detail;
    std::array<VoiceControlGroupInputs, numVoiceControlGroups> g {};
    g[controlPitch] = { linear ({ S::pitchBend, S::stereoWidth, S::reeseSpread, S::osc2Detune, S::osc2DetuneHz, S::osc1Semitones,
                                  S::osc2Semitones }),
                        destinations ({ destPitch, destReeseSpread, destOsc2Detune, destOsc2DetuneHz, destOsc1Semitone, destOsc1Fine,
                                        destOsc2Semitone, destOsc2Fine }) };
    // Apart from the pitch group: a route on the beat alone then leaves the detune and the
    // semitone ratios alone. Worked out after the pitch group, from its spread and detune.
    g[controlBeat] = { linear ({ S::reeseBeat }), destinations ({ destReeseBeat }) };
    g[controlDrift] = { linear ({ S::oscDrift }), destinations ({ destDrift }) };
    g[controlShape] = { linear ({ S::osc1DcwDepth, S::osc2DcwDepth, S::pdMorphAmount, S::subDcwDepth, S::osc1PulseWidth,
                                  S::osc2PulseWidth }),
                        destinations ({ destOsc1Dcw, destOsc2Dcw, destPdMorph, destSubDcw, destOsc1PulseWidth, destOsc2PulseWidth }) };
    g[controlLevels] = { linear ({ S::osc1Level, S::osc2Level, S::subLevel, S::subDriveSend }),
                         destinations ({ destOsc1Level, destOsc2Level, destSubLevel }) };
    g[controlDrive] = { linear ({ S::drive, S::driveGain, S::driveMix, S::filterEnabled }), destinations ({ destDrive }) };
    g[controlFilter] = { linear ({ S::filterEnvAmount, S::filterReso, S::phaseMix, S::phaseNotch, S::phaseStereo })
                             | ratio ({ S::filterCutoff }),
                         destinations ({ destFilterEnv, destCutoff, destResonance, destPhaseMix, destPhaseNotch }) };
    g[controlMultiband] = { linear ({ S::mbdMix, S::mbdLowAmount, S::mbdMidAmount, S::mbdHighAmount })
                                | ratio ({ S::mbdLowCross, S::mbdHighCross }),
                            destinations ({ destMbdLow, destMbdMid, destMbdHigh }) };
    g[controlEffects] = { linear ({ S::modFxRate, S::modFxDepth, S::modFxFeedback, S::modFxMix, S::postEqTilt, S::postEqNotchDepth })
                              | ratio ({ S::postEqNotchHz }),
                          destinations ({ destModFxRate, destModFxDepth, destEqNotchHz }) };
    g[controlOutput] = { 0, destinations ({ destOutput, destAmp }) };
    g[controlNoise] = { linear ({ S::noiseRouting, S::noiseLevel, S::noiseHpf }), destinations ({ destNoiseLevel }) };
    g[controlFeedback] = { linear ({ S::feedbackAmount, S::feedbackTone }), destinations ({ destFeedback }) };
    g[controlEnvelopeTimes] = { 0, destinations ({ destOsc2Phase }) | destinationRange (destOsc1DcwAttack, numEnvelopeTimeDestinations) };
    return g;
}();
} // namespace quarlow::dsp
