#include "OutputMeter.h"

#include <cmath>

namespace quarlow::dsp
{
float OutputMeter::update (const juce::AudioBuffer<float>& buffer, double sampleRate) noexcept
{
    const int numSamples = buffer.getNumSamples();
    float peak = 0.0f;
    if (! buffer.hasBeenCleared())
        for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
            peak = std::max (peak, buffer.getMagnitude (channel, 0, numSamples));

    // A non-finite peak must not poison the meter for ever.
    const float instant = (peak > 0.0f && std::isfinite (peak)) ? std::max (20.0f * std::log10 (peak), floorDb)
                                                                 : floorDb;
    const float fall = sampleRate > 0.0 ? static_cast<float> (numSamples * fallDbPerSecond / sampleRate) : 1.0f;
    const float level = std::max ({ getLevelDb() - fall, instant, floorDb });
    levelDb.store (level, std::memory_order_relaxed);
    return level;
}
} // namespace quarlow::dsp
