#include "OutputMeter.h"

#include "dsp/maths/EngineClones.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace quarlow::dsp
{
// A magnitude's bits (the sign cleared) order as the unsigned integers they spell do, so the
// largest goes in vector lanes without loosening the float rules; a NaN comes out above
// infinity, so not finite.
QUARLOW_ENGINE_CLONES float OutputMeter::peakOf (const juce::AudioBuffer<float>& buffer) noexcept
{
    const int numSamples = buffer.getNumSamples();
    std::uint32_t largest = 0;
    for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
    {
        const float* samples = buffer.getReadPointer (channel);
        for (int i = 0; i < numSamples; ++i)
        {
            std::uint32_t bits;
            std::memcpy (&bits, samples + i, sizeof bits);
            largest = std::max (largest, bits & 0x7fffffffu);
        }
    }
    float peak;
    std::memcpy (&peak, &largest, sizeof peak);
    return peak;
}

float OutputMeter::update (const juce::AudioBuffer<float>& buffer, double sampleRate) noexcept
{
    const int numSamples = buffer.getNumSamples();
    const float peak = buffer.hasBeenCleared() ? 0.0f : peakOf (buffer);

    // A non-finite peak must not poison the meter for ever.
    const float instant = (peak > 0.0f && std::isfinite (peak)) ? std::max (20.0f * std::log10 (peak), floorDb)
                                                                 : floorDb;
    const float fall = sampleRate > 0.0 ? static_cast<float> (numSamples * fallDbPerSecond / sampleRate) : 1.0f;
    const float level = std::max ({ getLevelDb() - fall, instant, floorDb });
    levelDb.store (level, std::memory_order_relaxed);
    return level;
}
} // namespace quarlow::dsp
