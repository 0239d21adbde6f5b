#pragma once

#include <algorithm>
#include <cmath>
#include <limits>

// Measurement helpers shared by the drive, modulation-effect and post-equaliser tests.
namespace quarlow::test::drivefx
{
constexpr double pi = 3.14159265358979323846;

// The gain in dB of the fundamental at `frequency` after `process`, from a unit sine: the
// response is allowed to settle, then one DFT bin is taken over a whole number of cycles.
template <typename Process>
double sineGainDb (Process&& process, double frequency, double sampleRate, double settleSeconds = 0.3)
{
    const int settle = static_cast<int> (settleSeconds * sampleRate);
    const double cycles = std::max (10.0, std::round (0.2 * frequency));
    const int length = static_cast<int> (std::round (cycles * sampleRate / frequency));
    const double w = 2.0 * pi * frequency / sampleRate;

    double re = 0.0, im = 0.0;
    for (int n = 0; n < settle + length; ++n)
    {
        const double y = process (static_cast<float> (std::sin (w * n)));
        if (n >= settle)
        {
            re += y * std::cos (w * n);
            im += y * std::sin (w * n);
        }
    }
    return 20.0 * std::log10 (2.0 * std::sqrt (re * re + im * im) / length);
}

inline bool isSubnormal (float v) { return std::fpclassify (v) == FP_SUBNORMAL; }

inline float noiseSample (unsigned& state)
{
    state = state * 1664525u + 1013904223u;
    return static_cast<float> (state >> 8) / 8388608.0f - 1.0f;
}
} // namespace quarlow::test::drivefx
