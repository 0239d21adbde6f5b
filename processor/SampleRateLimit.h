#pragma once

#include <cmath>

namespace quarlow
{
// The sample rates the synth runs at. The highest is above every rate hosts and interfaces offer,
// and low enough that the effects' delay lines stay at tens of megabytes. The lowest is one sample
// a second: below it the effects' steps per sample no longer fit a float, and the reverb reads
// outside its lines. Outside them (and at rates that are no rate at all: zero, negative, not a
// number) the plug-ins refuse to play rather than allocate gigabytes, spend minutes preparing or
// crash.
inline constexpr double lowestSampleRate = 1.0;
inline constexpr double highestSampleRate = 768000.0;

inline bool isPlayableSampleRate (double rate) noexcept
{
    return std::isfinite (rate) && rate >= lowestSampleRate && rate <= highestSampleRate;
}
} // namespace quarlow
