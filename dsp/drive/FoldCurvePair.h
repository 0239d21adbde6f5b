#pragma once

#include "DriveShaper.h"
#include "dsp/maths/SineLanes.h"
#include "dsp/maths/TrigMath.h"

#include <cstdint>
#include <cstring>

// The four-lane form's 256-bit vectors pass only between functions forced inline: the calling
// convention the compiler warns about for them without AVX never comes into play.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpsabi"

namespace quarlow::dsp
{
// The steady fold curve of two shapers at one drive (the two stereo sides' band shapers) as the
// lanes of vectors: each lane performs the scalar curve's operations in its order, so every
// output is the scalar one to the bit. The sine of the step's middle and the sine kernel behind
// the step's sin(h) / h share their coefficients, so all four of those polynomials run as one
// vector. A lane outside the common case (a step too small to average over, a half step beyond
// a quarter turn, an angle beyond the inline reduction, anything not finite) takes the scalar
// curve.
__attribute__ ((always_inline)) inline FloatPair DriveShaper::processSteadyFoldPair (DriveShaper& s, DriveShaper& t, float x, float y) noexcept
{
    return processSteadyFoldPair (s, t, x, y, foldGainOf (s));
}

// The steady fold curve's common case on lanes of any width: x the inputs and previous the inputs
// before them, both already in double. Each lane performs the scalar curve's operations in its
// order; `common` marks the lanes that the scalar curve would take this way (see above), the
// others need the scalar curve. With smallSteps, a step too small to average over is a common
// case too: it takes the sine at its end, as the scalar curve does (a few instructions more on
// every call, for callers that meet such steps often). `c` holds the reduction's and the kernels' constants in lanes of
// the same width (trig::LaneConstants for two lanes, FoldQuadConstants for four).
using FoldQuad = double __attribute__ ((vector_size (32)));

// The integer lanes beside lanes of doubles.
template <typename Real>
struct FoldLaneBits;
template <>
struct FoldLaneBits<DoubleLanes>
{
    using Bits = std::uint64_t __attribute__ ((vector_size (16)));
    using Mask = std::int64_t __attribute__ ((vector_size (16)));
};
template <>
struct FoldLaneBits<FoldQuad>
{
    using Bits = std::uint64_t __attribute__ ((vector_size (32)));
    using Mask = std::int64_t __attribute__ ((vector_size (32)));
};

template <typename Real>
struct FoldLanes
{
    Real folded;
    typename FoldLaneBits<Real>::Mask common;
};

template <bool smallSteps, typename Real, typename Constants>
__attribute__ ((always_inline)) inline FoldLanes<Real> steadyFoldLanes (Real gain, Real x, Real previous, const Constants& c) noexcept
{
    constexpr int width = sizeof (Real) / sizeof (double);
    using Bits = typename FoldLaneBits<Real>::Bits;
    using Mask = typename FoldLaneBits<Real>::Mask;

    // All lanes' magnitudes tested at once; a comparison with NaN is false, as in the scalar tests.
    const auto magnitude = [] (Real v) noexcept
    {
        Bits b;
        std::memcpy (&b, &v, sizeof b);
        b &= ~((Bits {} + 1u) << 63);
        Real m;
        std::memcpy (&m, &b, sizeof m);
        return m;
    };

    const Real u = gain * x;
    const Real u1 = gain * previous;
    const Real step = u - u1;
    const Real half = 0.5 * step;
    const Real middle = 0.5 * (u + u1);
    const Mask small = magnitude (step) < 0.0001;
    const Real angle = smallSteps ? (small ? u : middle) : middle;

    // trig::reduce of the angle, per lane.
    const Real shifted = angle * c.twoOverPi + c.roundingShifter;
    const Real k = shifted - c.roundingShifter;
    const Real r = (angle - k * c.halfPiHigh) - k * c.halfPiLow;

    // The sine's polynomial of r and of the half step, the cosine's of r.
    Real zr, zr2, zh, sinePolyR, sinePolyH;
    if constexpr (width == 2)
    {
        // Both sine polynomials in one vector.
        using Quad = double __attribute__ ((vector_size (32)));
        const Quad w = { r[0], r[1], half[0], half[1] };
        const Quad z = w * w;
        const Quad z2 = z * z;
        const Quad sineLow = c.sine[0][0] + z * c.sine[1][0];
        const Quad sineMid = c.sine[2][0] + z * c.sine[3][0];
        const Quad sineHigh = c.sine[4][0] + z * c.sine[5][0];
        const Quad sinePoly = sineLow + z2 * (sineMid + z2 * sineHigh);
        zr = Real { z[0], z[1] }, zr2 = Real { z2[0], z2[1] }, zh = Real { z[2], z[3] };
        sinePolyR = Real { sinePoly[0], sinePoly[1] }, sinePolyH = Real { sinePoly[2], sinePoly[3] };
    }
    else
    {
        const auto sinePoly = [&c] (Real z, Real z2) noexcept
        {
            const Real sineLow = c.sine[0] + z * c.sine[1];
            const Real sineMid = c.sine[2] + z * c.sine[3];
            const Real sineHigh = c.sine[4] + z * c.sine[5];
            return sineLow + z2 * (sineMid + z2 * sineHigh);
        };
        zr = r * r, zr2 = zr * zr, zh = half * half;
        sinePolyR = sinePoly (zr, zr2);
        sinePolyH = sinePoly (zh, zh * zh);
    }
    const Real cosineLow = c.cosine[0] + zr * c.cosine[1];
    const Real cosineMid = c.cosine[2] + zr * c.cosine[3];
    const Real cosineHigh = c.cosine[4] + zr * c.cosine[5];
    const Real cosinePoly = cosineLow + zr2 * (cosineMid + zr2 * cosineHigh);

    const Real sine = r + r * zr * sinePolyR;
    const Real cosine = c.cosine[6] - c.cosine[7] * zr + zr2 * cosinePoly;
    const Real sinc = 1.0 + zh * sinePolyH;

    // trig::pickAndNegate per lane: quadrants 1 and 3 take the cosine, 2 and 3 the negated value.
    Bits q, sineBits, cosineBits;
    std::memcpy (&q, &shifted, sizeof q);
    std::memcpy (&sineBits, &sine, sizeof sineBits);
    std::memcpy (&cosineBits, &cosine, sizeof cosineBits);
    const Bits one = Bits {} + 1u;
    const Bits pick = Bits {} - (q & one);
    const Bits bits = ((sineBits & ~pick) | (cosineBits & pick)) ^ (((q >> 1) & one) << 63);
    Real sineOfAngle;
    std::memcpy (&sineOfAngle, &bits, sizeof sineOfAngle);

    if constexpr (smallSteps)
    {
        const Mask common = (small | (magnitude (half) <= trig::quarterPi)) & (magnitude (angle) < trig::reductionLimit);
        const Real scaled = 0.7 * sineOfAngle;
        return { small ? scaled : scaled * sinc, common };
    }
    else
    {
        const Mask common = ~small & (magnitude (half) <= trig::quarterPi) & (magnitude (angle) < trig::reductionLimit);
        return { 0.7 * sineOfAngle * sinc, common };
    }
}

// The constants of steadyFoldLanes in four lanes.
struct FoldQuadConstants
{
    using Quad = FoldQuad;
    static constexpr Quad all (double c) noexcept { return Quad { c, c, c, c }; }
    Quad twoOverPi, roundingShifter, halfPiHigh, halfPiLow;
    Quad sine[6], cosine[8];
};

alignas (32) inline constexpr FoldQuadConstants foldQuadConstants = {
    FoldQuadConstants::all (trig::twoOverPi), FoldQuadConstants::all (trig::roundingShifter),
    FoldQuadConstants::all (trig::halfPiHigh), FoldQuadConstants::all (trig::halfPiLow),
    { FoldQuadConstants::all (trig::sinCoefficients[0]), FoldQuadConstants::all (trig::sinCoefficients[1]),
      FoldQuadConstants::all (trig::sinCoefficients[2]), FoldQuadConstants::all (trig::sinCoefficients[3]),
      FoldQuadConstants::all (trig::sinCoefficients[4]), FoldQuadConstants::all (trig::sinCoefficients[5]) },
    { FoldQuadConstants::all (trig::cosCoefficients[0]), FoldQuadConstants::all (trig::cosCoefficients[1]),
      FoldQuadConstants::all (trig::cosCoefficients[2]), FoldQuadConstants::all (trig::cosCoefficients[3]),
      FoldQuadConstants::all (trig::cosCoefficients[4]), FoldQuadConstants::all (trig::cosCoefficients[5]),
      FoldQuadConstants::all (trig::cosCoefficients[6]), FoldQuadConstants::all (trig::cosCoefficients[7]) }
};

// Through a pointer the compiler cannot see through, as trig::laneConstantsInMemory.
inline const FoldQuadConstants& foldQuadConstantsInMemory() noexcept
{
    const FoldQuadConstants* constants = &foldQuadConstants;
    asm ("" : "+r"(constants));
    return *constants;
}

inline FloatPair DriveShaper::processSteadyFoldPair (DriveShaper& s, DriveShaper& t, float x, float y, double g) noexcept
{
    const auto [folded, common] = steadyFoldLanes<false> (DoubleLanes { g, g }, DoubleLanes { static_cast<double> (x), static_cast<double> (y) },
                                                   DoubleLanes { static_cast<double> (s.lastInput), static_cast<double> (t.lastInput) },
                                                   trig::laneConstantsInMemory());
    float out[2] = { static_cast<float> (folded[0]), static_cast<float> (folded[1]) };
    if (! (common[0] && common[1]))
    {
        DriveShaper* shapers[2] = { &s, &t };
        const float inputs[2] = { x, y };
        for (int lane = 0; lane < 2; ++lane)
            if (! common[lane])
                out[lane] = shapers[lane]->foldCurveOutOfLine (inputs[lane]);
    }
    s.lastInput = x;
    s.lastOutput = out[0];
    t.lastInput = y;
    t.lastOutput = out[1];
    return { out[0], out[1] };
}
} // namespace quarlow::dsp

#pragma GCC diagnostic pop
