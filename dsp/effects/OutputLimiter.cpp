#include "OutputLimiter.h"

#include <algorithm>

namespace quarlow::dsp
{
void OutputLimiter::prepare (double newSampleRate) noexcept
{
    sampleRate = std::isfinite (newSampleRate) && newSampleRate > 0.0 ? newSampleRate : 44100.0;
    recomputeRelease();
    gain = 1.0f;
}

void OutputLimiter::update (bool shouldBeEnabled, float newCeilingDb, float newReleaseMs) noexcept
{
    enabled = shouldBeEnabled;
    ceilingDb = std::clamp (std::isfinite (newCeilingDb) ? newCeilingDb : defaultCeilingDb, lowest (params::limiterCeilingDb), highest (params::limiterCeilingDb));
    ceilingGain = std::pow (10.0f, ceilingDb / 20.0f);
    releaseMs = std::clamp (std::isfinite (newReleaseMs) ? newReleaseMs : defaultReleaseMs, lowest (params::limiterReleaseMs), highest (params::limiterReleaseMs));
    recomputeRelease();
}

void OutputLimiter::processStereo (float* left, float* right, int numSamples) noexcept
{
    if (! enabled)
        return;

    // A block that stays within the ceiling (and so is finite), met by a gain at rest, only
    // takes that gain: the follower's target is 1, its step toward it rounds to nothing, and
    // the clip passes a sample the gain (at most 1) keeps within the ceiling.
    int outside = 0;
    for (int i = 0; i < numSamples; ++i)
        outside += static_cast<int> (! (std::abs (left[i]) <= ceilingGain)) + static_cast<int> (! (std::abs (right[i]) <= ceilingGain));
    const bool gainAtRest = gain <= 1.0f && gain + (1.0f - gain) * releaseCoefficient == gain;
    if (outside == 0 && gainAtRest)
    {
        if (gain != 1.0f)
        {
            for (int i = 0; i < numSamples; ++i)
            {
                left[i] *= gain;
                right[i] *= gain;
            }
        }
        return;
    }

    for (int i = 0; i < numSamples; ++i)
        processStereo (left[i], right[i]);
}

void OutputLimiter::recomputeRelease() noexcept
{
    releaseCoefficient = static_cast<float> (1.0 - std::exp (-1.0 / std::max (sampleRate * releaseMs * 0.001, 1.0)));
}
} // namespace quarlow::dsp
