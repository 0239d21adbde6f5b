#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <atomic>

namespace quarlow::dsp
{
// Peak meter in dB: rises at once to a new peak, falls at 24 dB per second, never below -120 dB.
class OutputMeter
{
public:
    static constexpr float floorDb = -120.0f;
    static constexpr float fallDbPerSecond = 24.0f;

    void reset() noexcept { levelDb.store (floorDb, std::memory_order_relaxed); }

    // Audio thread, once per block after the master effects.
    float update (const juce::AudioBuffer<float>& buffer, double sampleRate) noexcept;

    // Any thread.
    float getLevelDb() const noexcept { return levelDb.load (std::memory_order_relaxed); }

    // The largest magnitude in the block, over every channel; not finite if any sample is not.
    static float peakOf (const juce::AudioBuffer<float>& buffer) noexcept;

private:
    std::atomic<float> levelDb { floorDb };
};
} // namespace quarlow::dsp
