#pragma once

#include "dsp/parameters/ParameterLimits.h"

#include <algorithm>
#include <cmath>

namespace quarlow::dsp
{
// Peak limiter with instant attack and exponential release, then a hard clip at the ceiling, so
// nothing it lets through exceeds the ceiling. Stereo-linked on two channels; a mono bus is
// limited after the fold, where its peak really is.
class OutputLimiter
{
public:
    static constexpr float defaultCeilingDb = standard (params::limiterCeilingDb);
    static constexpr float defaultReleaseMs = standard (params::limiterReleaseMs);

    OutputLimiter() noexcept { recomputeRelease(); }

    void prepare (double sampleRate) noexcept;
    void reset() noexcept { gain = 1.0f; }
    void update (bool enabled, float ceilingDb, float releaseMs) noexcept;

    void processStereo (float& left, float& right) noexcept
    {
        if (! enabled)
            return;
        if (! std::isfinite (left))
            left = 0.0f;
        if (! std::isfinite (right))
            right = 0.0f;
        followPeak (std::max (std::abs (left), std::abs (right)));
        left = clip (left * gain);
        right = clip (right * gain);
    }

    // A block of stereo pairs, each as processStereo above takes it.
    void processStereo (float* left, float* right, int numSamples) noexcept;

    void processMono (float& sample) noexcept
    {
        if (! enabled)
            return;
        if (! std::isfinite (sample))
            sample = 0.0f;
        followPeak (std::abs (sample));
        sample = clip (sample * gain);
    }

    float getGain() const noexcept { return gain; }
    float getCeilingGain() const noexcept { return ceilingGain; }

private:
    void followPeak (float peak) noexcept
    {
        const float target = peak > ceilingGain && peak > 0.0f ? ceilingGain / peak : 1.0f;
        if (gain > target)
            gain = target;
        else
            gain += (target - gain) * releaseCoefficient;
    }

    float clip (float x) const noexcept { return std::clamp (x, -ceilingGain, ceilingGain); }
    void recomputeRelease() noexcept;

    double sampleRate = 44100.0;
    bool enabled = true;
    float ceilingDb = defaultCeilingDb;
    float ceilingGain = 0.9660509f; // 10^(-0.3/20)
    float releaseMs = defaultReleaseMs;
    float releaseCoefficient = 0.0f;
    float gain = 1.0f;
};
} // namespace quarlow::dsp
