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

struct FloatPair
{
    float first, second;
};

namespace trig
{
// Every constant of the reduction and the kernels in both lanes.
struct LaneConstants
{
    DoubleLanes twoOverPi, roundingShifter, halfPiHigh, halfPiLow;
    DoubleLanes sine[6], cosine[8];
};

constexpr DoubleLanes both (double c) noexcept { return DoubleLanes { c, c }; }

alignas (16) inline constexpr LaneConstants laneConstants = {
    both (trig::twoOverPi), both (trig::roundingShifter), both (trig::halfPiHigh), both (trig::halfPiLow),
    { both (sinCoefficients[0]), both (sinCoefficients[1]), both (sinCoefficients[2]), both (sinCoefficients[3]),
      both (sinCoefficients[4]), both (sinCoefficients[5]) },
    { both (cosCoefficients[0]), both (cosCoefficients[1]), both (cosCoefficients[2]), both (cosCoefficients[3]),
      both (cosCoefficients[4]), both (cosCoefficients[5]), both (cosCoefficients[6]), both (cosCoefficients[7]) }
};

// The constants through a pointer the compiler cannot see through: knowing their values, it
// widens each from a scalar on every use (two instructions) where a vector operation can read
// it from memory (none).
inline const LaneConstants& laneConstantsInMemory() noexcept
{
    const LaneConstants* constants = &laneConstants;
    asm ("" : "+r"(constants));
    return *constants;
}

struct ReducedLanes
{
    DoubleLanes r;
    std::uint64_t q[2];
};

// trig::reduce per lane.
inline ReducedLanes reduceLanes (float a, float b, const LaneConstants& c) noexcept
{
    const DoubleLanes x = { static_cast<double> (a), static_cast<double> (b) };
    const DoubleLanes shifted = x * c.twoOverPi + c.roundingShifter;
    const DoubleLanes k = shifted - c.roundingShifter;
    ReducedLanes reduced;
    reduced.r = (x - k * c.halfPiHigh) - k * c.halfPiLow;
    std::memcpy (reduced.q, &shifted, sizeof reduced.q);
    return reduced;
}

template <bool cosine>
inline FloatPair steadyAnglePairWithinLimit (float a, float b) noexcept
{
    const auto& c = laneConstantsInMemory();
    const auto [r, q] = reduceLanes (a, b, c);

    // The cosine is the sine a quadrant on: its kernel is the other one, negated one quadrant later.
    const std::uint64_t pick = q[0] & 1u;
    const std::uint64_t negate = ((q[0] + (cosine ? 1u : 0u)) >> 1) & 1u;
    if (((q[0] ^ q[1]) & 3u) == 0)
    {
        DoubleLanes v = (pick != 0) != cosine ? cosKernel (r, c.cosine) : sinKernel (r, c.sine);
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

// Both kernels in both lanes, each lane picking and negating by bit masks as pickAndNegate
// does: for angles that cross quadrants too often for a branch.
template <bool cosine>
inline FloatPair pairWithinLimit (float a, float b) noexcept
{
    using BitLanes = std::uint64_t __attribute__ ((vector_size (16)));
    const auto& c = laneConstantsInMemory();
    const auto reduced = reduceLanes (a, b, c);
    BitLanes q, sineBits, cosineBits;
    std::memcpy (&q, reduced.q, sizeof q);
    const DoubleLanes sine = sinKernel (reduced.r, c.sine), cosineValue = cosKernel (reduced.r, c.cosine);
    std::memcpy (&sineBits, &sine, sizeof sineBits);
    std::memcpy (&cosineBits, &cosineValue, sizeof cosineBits);

    const BitLanes one = { 1u, 1u };
    const BitLanes pick = BitLanes { 0u, 0u } - (q & one);
    const BitLanes negate = (((q + (cosine ? one : BitLanes { 0u, 0u })) >> 1) & one) << 63;
    const BitLanes first = cosine ? cosineBits : sineBits;
    const BitLanes second = cosine ? sineBits : cosineBits;
    const BitLanes bits = ((first & ~pick) | (second & pick)) ^ negate;
    DoubleLanes v;
    std::memcpy (&v, &bits, sizeof v);
    return { static_cast<float> (v[0]), static_cast<float> (v[1]) };
}
} // namespace trig

// fastSinWithinLimit (float) of a and of b.
inline FloatPair fastSinPairWithinLimit (float a, float b) noexcept { return trig::pairWithinLimit<false> (a, b); }

// fastCosWithinLimit (float) of a and of b.
inline FloatPair fastCosPairWithinLimit (float a, float b) noexcept { return trig::pairWithinLimit<true> (a, b); }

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
