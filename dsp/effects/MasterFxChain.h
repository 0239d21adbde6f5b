#pragma once

#include "BitCrusher.h"
#include "OutputLimiter.h"
#include "PlateReverb.h"
#include "StereoDelay.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <array>
#include <atomic>

namespace quarlow::dsp
{
// The master effects at the host rate, after the voice: delay, plate reverb, bit crusher, output
// gain, limiter, and a fold to mono when the bus has one channel. Parameters are read once per
// block; the delay time glides by itself and the output gain ramps across the block, so an
// automated level never steps.
class MasterFxChain
{
public:
    // A mono bus folds this many samples at a time with one rule for the whole stretch.
    static constexpr int monoFoldChunk = 256;
    static constexpr float monoFoldGain = 0.7071068f;

    void bindParameters (juce::AudioProcessorValueTreeState& tree);
    void prepare (double sampleRate);
    void reset() noexcept;

    // Audio thread: once per block, then process.
    void updateParameters() noexcept;
    void process (juce::AudioBuffer<float>& buffer) noexcept;

    const StereoDelay& getDelay() const noexcept { return delay; }
    const PlateReverb& getReverb() const noexcept { return reverb; }
    const OutputLimiter& getLimiter() const noexcept { return limiter; }

private:
    struct Parameters
    {
        std::atomic<float>* delayEnable = nullptr;
        std::atomic<float>* delayPingPong = nullptr;
        std::atomic<float>* delayTimeMs = nullptr;
        std::atomic<float>* delayFeedback = nullptr;
        std::atomic<float>* delayTone = nullptr;
        std::atomic<float>* delayMix = nullptr;
        std::atomic<float>* reverbEnable = nullptr;
        std::atomic<float>* reverbPredelayMs = nullptr;
        std::atomic<float>* reverbBandwidth = nullptr;
        std::atomic<float>* reverbDecay = nullptr;
        std::atomic<float>* reverbDamping = nullptr;
        std::atomic<float>* reverbMix = nullptr;
        std::atomic<float>* crushEnable = nullptr;
        std::atomic<float>* crushBits = nullptr;
        std::atomic<float>* crushRateHz = nullptr;
        std::atomic<float>* crushJitter = nullptr;
        std::atomic<float>* crushDither = nullptr;
        std::atomic<float>* crushMix = nullptr;
        std::atomic<float>* outputGain = nullptr;
        std::atomic<float>* limiterEnable = nullptr;
        std::atomic<float>* limiterCeilingDb = nullptr;
        std::atomic<float>* limiterReleaseMs = nullptr;
    };

    // The output gain over one block: from where the last block ended to this block's target.
    struct GainRamp
    {
        float start = 1.0f;
        float step = 0.0f;
        float at (int sample) const noexcept { return start + step * static_cast<float> (sample + 1); }
    };

    // The effects and the output gain over a stretch that starts rampOffset samples into the block.
    void runEffects (float* left, float* right, int numSamples, GainRamp gain, int rampOffset) noexcept;
    void processStereo (float* left, float* right, int numSamples, GainRamp gain) noexcept;
    void processMono (float* mono, int numSamples, GainRamp gain) noexcept;

    StereoDelay delay;
    PlateReverb reverb;
    BitCrusher crusher;
    OutputLimiter limiter;
    Parameters parameters;

    // The gain reached at the end of the last block; none after a reset, when the first block
    // starts at its target.
    float outputGain = 1.0f;
    bool outputGainKnown = false;

    // The right side of a mono bus while a chunk waits for its fold rule.
    std::array<float, monoFoldChunk> monoRightScratch {};
};
} // namespace quarlow::dsp
