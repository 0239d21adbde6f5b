#pragma once

#include "VoiceParameters.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <array>

namespace quarlow::dsp
{
// The 59 smoothed inputs of the voice: once per block their targets are taken from the
// parameters (converted and clamped), and the render advances them one step per host-rate
// sample where it uses them. All ramps are 5 ms except the character's 20 ms. Cutoff-like
// frequencies ramp in equal ratios, everything else linearly.
class VoiceSmoothers
{
public:
    enum Linear : int
    {
        osc1Level, osc2Level, subLevel, drive, osc2Detune, osc2DetuneHz, stereoWidth, osc1DcwDepth,
        osc2DcwDepth, oscDrift, subDcwDepth, filterReso, filterEnvAmount, modWheel, pressure,
        pitchBend, lfo1Rate, lfo1Depth, lfo1Phase, noiseLevel, noiseRouting, noiseHpf,
        osc1PulseWidth, osc2PulseWidth, osc1Semitones, osc2Semitones, driveGain, driveMix,
        filterEnabled, subDriveSend, monoLowEnabled, monoLowFreq, reeseBeat, reeseSpread,
        pdMorphAmount, phaseMix, phaseStereo, phaseNotch, feedbackAmount, feedbackTone, mbdMix,
        mbdLowAmount, mbdMidAmount, mbdHighAmount, modFxRate, modFxDepth, modFxFeedback, modFxMix,
        postEqTilt, postEqNotchDepth, filterAttack, filterDecay, filterSustain, filterRelease,
        character,
        numLinear
    };

    enum Ratio : int
    {
        filterCutoff, mbdLowCross, mbdHighCross, postEqNotchHz,
        numRatio
    };

    static constexpr int numSmoothers = numLinear + numRatio;
    static_assert (numSmoothers == 59);

    using LinearValue = juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear>;
    using RatioValue = juce::SmoothedValue<float, juce::ValueSmoothingTypes::Multiplicative>;

    // Ramp lengths for the host rate: floor(rate x 5 ms), floor(rate x 20 ms) for the
    // character. Every smoother jumps to its target.
    void prepare (double sampleRate) noexcept;

    // Reads every bound value, converts, clamps and sets the 59 targets. Wheel and pressure
    // are 0..1, bend in semitones.
    void updateTargets (const VoiceParameters& parameters, float wheel, float pressureValue, float bendSemitones) noexcept;

    // Every smoother to its target, no ramp left.
    void jumpToTargets() noexcept;

    LinearValue& operator[] (Linear index) noexcept { return linear[(std::size_t) index]; }
    RatioValue& operator[] (Ratio index) noexcept { return ratio[(std::size_t) index]; }
    const LinearValue& operator[] (Linear index) const noexcept { return linear[(std::size_t) index]; }
    const RatioValue& operator[] (Ratio index) const noexcept { return ratio[(std::size_t) index]; }

    float next (Linear index) noexcept { return linear[(std::size_t) index].getNextValue(); }
    float next (Ratio index) noexcept { return ratio[(std::size_t) index].getNextValue(); }
    float current (Linear index) const noexcept { return linear[(std::size_t) index].getCurrentValue(); }

private:
    std::array<LinearValue, numLinear> linear;
    std::array<RatioValue, numRatio> ratio { RatioValue (20.0f), RatioValue (200.0f), RatioValue (2200.0f), RatioValue (800.0f) };
};
} // namespace quarlow::dsp
