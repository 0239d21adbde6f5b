#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace quarlow::clap_test
{
// Peaks the tests read as no sound at all, and as plainly sounding.
inline constexpr float silence = 1.0e-6f;
inline constexpr float audible = 1.0e-3f;

inline float peakOf (const std::vector<float>& samples, std::size_t begin, std::size_t end)
{
    float peak = 0.0f;
    for (std::size_t i = begin; i < std::min (end, samples.size()); ++i)
        peak = std::max (peak, std::abs (samples[i]));
    return peak;
}

// Index of the first sample louder than the threshold, or -1.
inline long firstAbove (const std::vector<float>& samples, std::size_t begin, std::size_t end, float threshold)
{
    for (std::size_t i = begin; i < std::min (end, samples.size()); ++i)
        if (std::abs (samples[i]) > threshold)
            return static_cast<long> (i);
    return -1;
}

// Index of the first sample that is not finite or is denormal (non-zero but below the smallest
// normal float, which costs the processor dearly), or -1.
inline long firstBadSample (const std::vector<float>& samples, std::size_t count)
{
    for (std::size_t i = 0; i < std::min (count, samples.size()); ++i)
        if (! std::isfinite (samples[i]) || std::fpclassify (samples[i]) == FP_SUBNORMAL)
            return static_cast<long> (i);
    return -1;
}

inline bool allFiniteAndBounded (const std::vector<float>& samples, std::size_t count, float bound = 8.0f)
{
    for (std::size_t i = 0; i < std::min (count, samples.size()); ++i)
        if (! std::isfinite (samples[i]) || std::abs (samples[i]) > bound)
            return false;
    return true;
}
} // namespace quarlow::clap_test
