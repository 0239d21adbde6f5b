#pragma once

#include <cmath>

namespace quarlow
{
// The highest sample rate the synth runs at: above every rate hosts and interfaces offer, and low
// enough that the effects' delay lines stay at tens of megabytes. Above it (and at rates that are
// no rate at all: zero, negative, not a number) the plug-ins refuse to play rather than allocate
// gigabytes or spend minutes preparing.
inline constexpr double highestSampleRate = 768000.0;

inline bool isPlayableSampleRate (double rate) noexcept
{
    return std::isfinite (rate) && rate > 0.0 && rate <= highestSampleRate;
}
} // namespace quarlow
