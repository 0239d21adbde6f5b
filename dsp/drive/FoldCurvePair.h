#pragma once

#include "DriveShaper.h"
#include "dsp/maths/SineLanes.h"
#include "dsp/maths/TrigMath.h"

#include <cstdint>
#include <cstring>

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

inline FloatPair DriveShaper::processSteadyFoldPair (DriveShaper& s, DriveShaper& t, float x, float y, double g) noexcept
{
    using Quad = double __attribute__ ((vector_size (32)));
    using Bits = std::uint64_t __attribute__ ((vector_size (16)));
    using Mask = std::int64_t __attribute__ ((vector_size (16)));

    const DoubleLanes gain = { g, g };
    const DoubleLanes u = gain * DoubleLanes { static_cast<double> (x), static_cast<double> (y) };
    const DoubleLanes u1 = gain * DoubleLanes { static_cast<double> (s.lastInput), static_cast<double> (t.lastInput) };
    const DoubleLanes step = u - u1;
    const DoubleLanes half = 0.5 * step;
    const DoubleLanes middle = 0.5 * (u + u1);

    // trig::reduce of the middle, per lane.
    const auto& c = trig::laneConstantsInMemory();
    const DoubleLanes shifted = middle * c.twoOverPi + c.roundingShifter;
    const DoubleLanes k = shifted - c.roundingShifter;
    const DoubleLanes r = (middle - k * c.halfPiHigh) - k * c.halfPiLow;

    // The sine's polynomial of r and of the half step in one vector, the cosine's of r in another.
    const Quad w = { r[0], r[1], half[0], half[1] };
    const Quad z = w * w;
    const Quad z2 = z * z;
    const Quad sineLow = c.sine[0][0] + z * c.sine[1][0];
    const Quad sineMid = c.sine[2][0] + z * c.sine[3][0];
    const Quad sineHigh = c.sine[4][0] + z * c.sine[5][0];
    const Quad sinePoly = sineLow + z2 * (sineMid + z2 * sineHigh);
    const DoubleLanes zr = { z[0], z[1] }, zr2 = { z2[0], z2[1] };
    const DoubleLanes cosineLow = c.cosine[0] + zr * c.cosine[1];
    const DoubleLanes cosineMid = c.cosine[2] + zr * c.cosine[3];
    const DoubleLanes cosineHigh = c.cosine[4] + zr * c.cosine[5];
    const DoubleLanes cosinePoly = cosineLow + zr2 * (cosineMid + zr2 * cosineHigh);

    const DoubleLanes sine = r + r * zr * DoubleLanes { sinePoly[0], sinePoly[1] };
    const DoubleLanes cosine = c.cosine[6] - c.cosine[7] * zr + zr2 * cosinePoly;
    const DoubleLanes zh = { z[2], z[3] };
    const DoubleLanes sinc = 1.0 + zh * DoubleLanes { sinePoly[2], sinePoly[3] };

    // trig::pickAndNegate per lane: quadrants 1 and 3 take the cosine, 2 and 3 the negated value.
    Bits q, sineBits, cosineBits;
    std::memcpy (&q, &shifted, sizeof q);
    std::memcpy (&sineBits, &sine, sizeof sineBits);
    std::memcpy (&cosineBits, &cosine, sizeof cosineBits);
    const Bits one = { 1u, 1u };
    const Bits pick = Bits { 0u, 0u } - (q & one);
    const Bits bits = ((sineBits & ~pick) | (cosineBits & pick)) ^ (((q >> 1) & one) << 63);
    DoubleLanes sineOfMiddle;
    std::memcpy (&sineOfMiddle, &bits, sizeof sineOfMiddle);
    const DoubleLanes folded = 0.7 * sineOfMiddle * sinc;

    float out[2] = { static_cast<float> (folded[0]), static_cast<float> (folded[1]) };
    // Both lanes' magnitudes tested at once; a comparison with NaN is false, as in the scalar tests.
    const auto magnitude = [] (DoubleLanes v) noexcept
    {
        Bits b;
        std::memcpy (&b, &v, sizeof b);
        b &= ~(Bits { 1u, 1u } << 63);
        DoubleLanes m;
        std::memcpy (&m, &b, sizeof m);
        return m;
    };
    const Mask common = ~(magnitude (step) < 0.0001) & (magnitude (half) <= trig::quarterPi) & (magnitude (middle) < trig::reductionLimit);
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
