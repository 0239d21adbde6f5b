#pragma once

#include "TrigMath.h"

#include <array>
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
inline ReducedLanes reduceLanes (DoubleLanes x, const LaneConstants& c) noexcept
{
    const DoubleLanes shifted = x * c.twoOverPi + c.roundingShifter;
    const DoubleLanes k = shifted - c.roundingShifter;
    ReducedLanes reduced;
    reduced.r = (x - k * c.halfPiHigh) - k * c.halfPiLow;
    std::memcpy (reduced.q, &shifted, sizeof reduced.q);
    return reduced;
}

inline ReducedLanes reduceLanes (float a, float b, const LaneConstants& c) noexcept
{
    return reduceLanes (DoubleLanes { static_cast<double> (a), static_cast<double> (b) }, c);
}

template <bool cosine>
inline FloatPair steadyAnglePairWithinLimit (DoubleLanes x) noexcept
{
    const auto& c = laneConstantsInMemory();
    const auto [r, q] = reduceLanes (x, c);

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

template <bool cosine>
inline FloatPair steadyAnglePairWithinLimit (float a, float b) noexcept
{
    return steadyAnglePairWithinLimit<cosine> (DoubleLanes { static_cast<double> (a), static_cast<double> (b) });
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

// The same for four angles, as the lanes of one wide vector (one register with AVX, two
// without): the two sub-samples of two sources, each lane picking and negating by bit masks.
using DoubleQuad = double __attribute__ ((vector_size (32)));

struct QuadConstants
{
    DoubleQuad twoOverPi, roundingShifter, halfPiHigh, halfPiLow;
    DoubleQuad sine[6], cosine[8];
};

// Spelt out: a function returning a wide vector would change the calling convention between
// the engine's two compiled forms.
#define QUARLOW_QUAD(c) { c, c, c, c }
alignas (32) inline constexpr QuadConstants quadConstants = {
    QUARLOW_QUAD (trig::twoOverPi), QUARLOW_QUAD (trig::roundingShifter), QUARLOW_QUAD (trig::halfPiHigh), QUARLOW_QUAD (trig::halfPiLow),
    { QUARLOW_QUAD (sinCoefficients[0]), QUARLOW_QUAD (sinCoefficients[1]), QUARLOW_QUAD (sinCoefficients[2]),
      QUARLOW_QUAD (sinCoefficients[3]), QUARLOW_QUAD (sinCoefficients[4]), QUARLOW_QUAD (sinCoefficients[5]) },
    { QUARLOW_QUAD (cosCoefficients[0]), QUARLOW_QUAD (cosCoefficients[1]), QUARLOW_QUAD (cosCoefficients[2]),
      QUARLOW_QUAD (cosCoefficients[3]), QUARLOW_QUAD (cosCoefficients[4]), QUARLOW_QUAD (cosCoefficients[5]),
      QUARLOW_QUAD (cosCoefficients[6]), QUARLOW_QUAD (cosCoefficients[7]) }
};
#undef QUARLOW_QUAD

// As laneConstantsInMemory.
inline const QuadConstants& quadConstantsInMemory() noexcept
{
    const QuadConstants* constants = &quadConstants;
    asm ("" : "+r"(constants));
    return *constants;
}

template <bool cosine>
__attribute__ ((always_inline)) inline std::array<float, 4> quadWithinLimit (const std::array<float, 4>& angles) noexcept
{
    using BitQuad = std::uint64_t __attribute__ ((vector_size (32)));
    const auto& c = quadConstantsInMemory();
    const DoubleQuad x = { static_cast<double> (angles[0]), static_cast<double> (angles[1]), static_cast<double> (angles[2]),
                           static_cast<double> (angles[3]) };
    // reduce, per lane.
    const DoubleQuad shifted = x * c.twoOverPi + c.roundingShifter;
    const DoubleQuad k = shifted - c.roundingShifter;
    const DoubleQuad r = (x - k * c.halfPiHigh) - k * c.halfPiLow;
    BitQuad q, sineBits, cosineBits;
    std::memcpy (&q, &shifted, sizeof q);
    // sinKernel and cosKernel spelt out, operation for operation: as calls they would pass wide
    // vectors, whose calling convention differs between the engine's two compiled forms.
    const DoubleQuad z = r * r;
    const DoubleQuad z2 = z * z;
    const DoubleQuad sineLow = c.sine[0] + z * c.sine[1];
    const DoubleQuad sineMid = c.sine[2] + z * c.sine[3];
    const DoubleQuad sineHigh = c.sine[4] + z * c.sine[5];
    const DoubleQuad sine = r + r * z * (sineLow + z2 * (sineMid + z2 * sineHigh));
    const DoubleQuad cosineLow = c.cosine[0] + z * c.cosine[1];
    const DoubleQuad cosineMid = c.cosine[2] + z * c.cosine[3];
    const DoubleQuad cosineHigh = c.cosine[4] + z * c.cosine[5];
    const DoubleQuad cosineValue = c.cosine[6] - c.cosine[7] * z + z2 * (cosineLow + z2 * (cosineMid + z2 * cosineHigh));
    std::memcpy (&sineBits, &sine, sizeof sineBits);
    std::memcpy (&cosineBits, &cosineValue, sizeof cosineBits);

    const BitQuad one = { 1u, 1u, 1u, 1u };
    const BitQuad none = { 0u, 0u, 0u, 0u };
    const BitQuad pick = none - (q & one);
    const BitQuad negate = (((q + (cosine ? one : none)) >> 1) & one) << 63;
    const BitQuad first = cosine ? cosineBits : sineBits;
    const BitQuad second = cosine ? sineBits : cosineBits;
    const BitQuad bits = ((first & ~pick) | (second & pick)) ^ negate;
    DoubleQuad v;
    std::memcpy (&v, &bits, sizeof v);
    return { static_cast<float> (v[0]), static_cast<float> (v[1]), static_cast<float> (v[2]), static_cast<float> (v[3]) };
}
} // namespace trig

// fastSinWithinLimit (float) of a and of b.
inline FloatPair fastSinPairWithinLimit (float a, float b) noexcept { return trig::pairWithinLimit<false> (a, b); }

// fastCosWithinLimit (float) of a and of b.
inline FloatPair fastCosPairWithinLimit (float a, float b) noexcept { return trig::pairWithinLimit<true> (a, b); }

// fastCosWithinLimit (float) of four angles.
__attribute__ ((always_inline)) inline std::array<float, 4> fastCosQuadWithinLimit (const std::array<float, 4>& angles) noexcept
{
    return trig::quadWithinLimit<true> (angles);
}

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

// The same of two float angles already widened into the lanes of one vector.
inline FloatPair fastCosOfSteadyAnglePairWithinLimit (DoubleLanes angles) noexcept
{
    return trig::steadyAnglePairWithinLimit<true> (angles);
}
} // namespace quarlow::dsp
