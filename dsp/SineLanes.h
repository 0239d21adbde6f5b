#pragma once

#include "TrigMath.h"

#include <cstdint>
#include <cstring>

namespace quarlow::dsp
{
// The steady-angle sine and cosine of TrigMath.h for two angles at once, as the two lanes of
// one vector (a vector extension of GCC and Clang). Each lane performs exactly the scalar
// operations in the scalar order, so every result is the scalar one to the bit. The two
// sub-samples of a source at its own pitch lie in one quadrant nearly always: one kernel then
// serves both lanes, and only across a quadrant's edge does each lane take its own.
using DoubleLanes = double __attribute__ ((vector_size (16)));

struct FloatPair
{
    float first, second;
};

namespace trig
{
template <bool cosine>
inline FloatPair steadyAnglePairWithinLimit (float a, float b) noexcept
{
    const DoubleLanes x = { static_cast<double> (a), static_cast<double> (b) };
    const DoubleLanes shifted = x * splat<DoubleLanes> (twoOverPi) + splat<DoubleLanes> (roundingShifter);
    const DoubleLanes k = shifted - splat<DoubleLanes> (roundingShifter);
    const DoubleLanes r = (x - k * splat<DoubleLanes> (halfPiHigh)) - k * splat<DoubleLanes> (halfPiLow);
    std::uint64_t q[2];
    std::memcpy (q, &shifted, sizeof q);

    // The cosine is the sine a quadrant on: its kernel is the other one, negated one quadrant later.
    const std::uint64_t pick = q[0] & 1u;
    const std::uint64_t negate = ((q[0] + (cosine ? 1u : 0u)) >> 1) & 1u;
    if (((q[0] ^ q[1]) & 3u) == 0)
    {
        DoubleLanes v = (pick != 0) != cosine ? cosKernel (r) : sinKernel (r);
        if (negate != 0)
            v = -v;
        return { static_cast<float> (v[0]), static_cast<float> (v[1]) };
    }

    const auto one = [] (double lane, std::uint64_t quadrant) noexcept
    {
        const double v = ((quadrant & 1u) != 0) != cosine ? cosKernel (lane) : sinKernel (lane);
        return static_cast<float> ((((quadrant + (cosine ? 1u : 0u)) >> 1) & 1u) != 0 ? -v : v);
    };
    return { one (r[0], q[0]), one (r[1], q[1]) };
}
} // namespace trig

// fastSinOfSteadyAngleWithinLimit (float) of a and of b.
inline FloatPair fastSinOfSteadyAnglePairWithinLimit (float a, float b) noexcept
{
    return trig::steadyAnglePairWithinLimit<false> (a, b);
}

// fastCosOfSteadyAngleWithinLimit (float) of a and of b.
inline FloatPair fastCosOfSteadyAnglePairWithinLimit (float a, float b) noexcept
{
    return trig::steadyAnglePairWithinLimit<true> (a, b);
}
} // namespace quarlow::dsp
