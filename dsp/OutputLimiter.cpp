/*
 * Checks and clamps the limiter's rate, ceiling and release, and turns them into the linear
 * ceiling and the per-sample release coefficient.
 */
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
    ceilingDb = std::clamp (std::isfinite (newCeilingDb) ? newCeilingDb : defaultCeilingDb, -12.0f, 0.0f);
    ceilingGain = std::pow (10.0f, ceilingDb / 20.0f);
    releaseMs = std::clamp (std::isfinite (newReleaseMs) ? newReleaseMs : defaultReleaseMs, 10.0f, 500.0f);
    recomputeRelease();
}

void OutputLimiter::recomputeRelease() noexcept
{
    // 100 ms at 44100 Hz is 4410 samples, giving about 0.000227; the floor of one sample caps the
    // coefficient at 1 - 1/e, about 0.632.
    releaseCoefficient = static_cast<float> (1.0 - std::exp (-1.0 / std::max (sampleRate * releaseMs * 0.001, 1.0)));
}
} // namespace quarlow::dsp
