#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>

namespace quarlow::dsp
{
// Sine, cosine and tangent for the per-sample coefficient and LFO work, inline and without the
// library's handling of huge arguments. In double throughout: the results are within a few
// 1e-16 of the exact values, so a float result is the correctly rounded one but for
// (rare) exact ties; the library's float functions are off by one unit in the last place now
// and then, which is the only way the two ever differ.
namespace trig
{
constexpr double twoOverPi = 0.63661977236758134308;
// pi/2 in two parts: the first has its low bits clear, so k times it is exact for the |k| used here.
constexpr double halfPiHigh = 1.57079632673412561417;
constexpr double halfPiLow = 6.07710050650619224932e-11;
constexpr double quarterPi = 0.78539816339744830962;
// Adding and subtracting 1.5 * 2^52 rounds a double of magnitude below 2^51 to an integer.
constexpr double roundingShifter = 6755399441055744.0;
constexpr double halfPi = 1.57079632679489661923;

// sin and cos on [-pi/4, pi/4]. The polynomials in z = x^2 go by pairs of terms in z^2
// rather than term by term, so the chain of dependent operations is about half as long.
// The coefficients in the order the kernels take them (the cosine's ends in 1 and 1/2).
inline constexpr double sinCoefficients[6] = { -1.66666666666666324348e-01, 8.33333333332248946124e-03,
                                               -1.98412698298579493134e-04, 2.75573137070700676789e-06,
                                               -2.50507602534068634195e-08, 1.58969099521155010221e-10 };
inline constexpr double cosCoefficients[8] = { 4.16666666666666019037e-02,  -1.38888888888741095749e-03,
                                               2.48015872894767294178e-05,  -2.75573143513906633035e-07,
                                               2.08757232129817482790e-09,  -1.13596475577881948265e-11,
                                               1.0,
                                               0.5 };

// Templates over the type and the coefficients' source, so that the two-lane forms
// (SineLanes.h) run exactly these operations per lane.
template <typename Real, typename Coefficients>
inline Real sinKernel (Real x, const Coefficients& c) noexcept
{
    const Real z = x * x;
    const Real z2 = z * z;
    const Real low = c[0] + z * c[1];
    const Real mid = c[2] + z * c[3];
    const Real high = c[4] + z * c[5];
    return x + x * z * (low + z2 * (mid + z2 * high));
}

template <typename Real, typename Coefficients>
inline Real cosKernel (Real x, const Coefficients& c) noexcept
{
    const Real z = x * x;
    const Real z2 = z * z;
    const Real low = c[0] + z * c[1];
    const Real mid = c[2] + z * c[3];
    const Real high = c[4] + z * c[5];
    return c[6] - c[7] * z + z2 * (low + z2 * (mid + z2 * high));
}

inline double sinKernel (double x) noexcept { return sinKernel (x, sinCoefficients); }
inline double cosKernel (double x) noexcept { return cosKernel (x, cosCoefficients); }
} // namespace trig

// Two doubles as the lanes of one vector (a vector extension of GCC and Clang).
using DoubleLanes = double __attribute__ ((vector_size (16)));

namespace trig
{
// The sine's and the cosine's coefficients side by side, for both kernels at one x.
alignas (16) inline constexpr DoubleLanes sinAndCosCoefficients[6] = {
    { sinCoefficients[0], cosCoefficients[0] }, { sinCoefficients[1], cosCoefficients[1] },
    { sinCoefficients[2], cosCoefficients[2] }, { sinCoefficients[3], cosCoefficients[3] },
    { sinCoefficients[4], cosCoefficients[4] }, { sinCoefficients[5], cosCoefficients[5] }
};

struct SinAndCos
{
    double sine, cosine;
};

// sinKernel and cosKernel of one x, to the bit: their polynomials in z have one shape, so they
// run as the two lanes of one vector, and only the last steps differ. The coefficients go
// through a pointer the compiler cannot see through: knowing them, it would widen each from
// a scalar on every use.
inline SinAndCos sinAndCosKernels (double x) noexcept
{
    const DoubleLanes* c = sinAndCosCoefficients;
    asm ("" : "+r"(c));
    const double z = x * x;
    const double z2 = z * z;
    const DoubleLanes zz = { z, z }, zz2 = { z2, z2 };
    const DoubleLanes low = c[0] + zz * c[1];
    const DoubleLanes mid = c[2] + zz * c[3];
    const DoubleLanes high = c[4] + zz * c[5];
    const DoubleLanes poly = low + zz2 * (mid + zz2 * high);
    return { x + x * z * poly[0], cosCoefficients[6] - cosCoefficients[7] * z + z2 * poly[1] };
}

// tan on [0, pi/4] as x + x^3 P(x^2) / Q(x^2).
// A template, so that the two-lane form (TanLanes.h) runs exactly these operations per lane.
template <typename Real>
inline Real tanKernel (Real x) noexcept
{
    const Real z = x * x;
    const Real p = (-1.30936939181383777646e4 * z + 1.15351664838587416140e6) * z - 1.79565251976484877988e7;
    const Real q = (((z + 1.36812963470692954678e4) * z - 1.32089234440210967447e6) * z + 2.50083801823357915839e7) * z
                   - 5.38695755929454629881e7;
    return x + x * (z * p / q);
}

// `second` if pick is 1 else `first`, with its sign flipped if negate is 1 (both 0 or 1), by bit
// operations: an audio-rate phase crosses quadrants too irregularly for a branch to be
// predicted, and both kernels together cost less than one misprediction. A flipped sign bit
// is exactly unary minus, zeros included.
inline double pickAndNegate (double first, double second, std::uint64_t pick, std::uint64_t negate) noexcept
{
    std::uint64_t a, b;
    std::memcpy (&a, &first, sizeof a);
    std::memcpy (&b, &second, sizeof b);
    const std::uint64_t mask = 0u - pick;
    const std::uint64_t bits = ((a & ~mask) | (b & mask)) ^ (negate << 63);
    double result;
    std::memcpy (&result, &bits, sizeof result);
    return result;
}

// Beyond this the two-part reduction loses accuracy; the library takes over (never reached
// by the phases and angles passed here).
constexpr double reductionLimit = 1.0e5;
} // namespace trig

namespace trig
{
// x = k pi/2 + r with |r| <= pi/4 (for |x| below the reduction limit); q holds k's low bits.
struct Reduced
{
    double r;
    std::uint64_t q;
};

inline Reduced reduce (double x) noexcept
{
    const double shifted = x * twoOverPi + roundingShifter;
    const double k = shifted - roundingShifter;
    const double r = (x - k * halfPiHigh) - k * halfPiLow;
    // The shifted value's low mantissa bits are k's low bits: no conversion, which would be
    // undefined for a non-finite angle (that one gives NaN through r whatever q says).
    std::uint64_t bits;
    std::memcpy (&bits, &shifted, sizeof bits);
    return { r, bits };
}

// The inline form below the reduction limit, the library's beyond it (and for non-finite angles).
template <typename Inline, typename Library>
inline double withinLimitOrLibrary (double x, Inline inlineForm, Library library) noexcept
{
    if (! (std::abs (x) < reductionLimit))
        return library (x);
    return inlineForm (x);
}
} // namespace trig

// fastSin and fastCos without the range check, as the "WithinLimit" forms below.
inline double fastSinWithinLimit (double x) noexcept
{
    const auto [r, q] = trig::reduce (x);
    // Quadrants 1 and 3 take the cosine, 2 and 3 the negated value.
    const auto [sine, cosine] = trig::sinAndCosKernels (r);
    return trig::pickAndNegate (sine, cosine, q & 1u, (q >> 1) & 1u);
}

inline double fastCosWithinLimit (double x) noexcept
{
    const auto [r, q] = trig::reduce (x);
    // Quadrants 1 and 3 take the sine, 1 and 2 the negated value.
    const auto [sine, cosine] = trig::sinAndCosKernels (r);
    return trig::pickAndNegate (cosine, sine, q & 1u, ((q + 1u) >> 1) & 1u);
}

inline double fastSin (double x) noexcept
{
    return trig::withinLimitOrLibrary (x, [] (double a) noexcept { return fastSinWithinLimit (a); }, [] (double a) { return std::sin (a); });
}

inline double fastCos (double x) noexcept
{
    return trig::withinLimitOrLibrary (x, [] (double a) noexcept { return fastCosWithinLimit (a); }, [] (double a) { return std::cos (a); });
}

// fastSin and fastCos to the bit, for an angle that changes quadrant seldom (the phase of a
// source at its own pitch crosses four times a cycle): the processor predicts a branch on the
// quadrant then, so only the kernel it picks is worked out. (A negation flips the sign bit
// alone, as the bit-mask form does.) The "WithinLimit" forms leave out the range check, for
// callers whose angle is 2 pi times a phase in cycles: to the bit below the reduction limit,
// and NaN for a non-finite angle as the library gives.
inline double fastSinOfSteadyAngleWithinLimit (double x) noexcept
{
    const auto [r, q] = trig::reduce (x);
    const double v = (q & 1u) != 0 ? trig::cosKernel (r) : trig::sinKernel (r);
    return ((q >> 1) & 1u) != 0 ? -v : v;
}

inline double fastCosOfSteadyAngleWithinLimit (double x) noexcept
{
    const auto [r, q] = trig::reduce (x);
    const double v = (q & 1u) != 0 ? trig::sinKernel (r) : trig::cosKernel (r);
    return (((q + 1u) >> 1) & 1u) != 0 ? -v : v;
}

inline double fastSinOfSteadyAngle (double x) noexcept
{
    return trig::withinLimitOrLibrary (x, [] (double a) noexcept { return fastSinOfSteadyAngleWithinLimit (a); }, [] (double a) { return std::sin (a); });
}

inline double fastCosOfSteadyAngle (double x) noexcept
{
    return trig::withinLimitOrLibrary (x, [] (double a) noexcept { return fastCosOfSteadyAngleWithinLimit (a); }, [] (double a) { return std::cos (a); });
}

inline float fastSinOfSteadyAngle (float x) noexcept { return static_cast<float> (fastSinOfSteadyAngle (static_cast<double> (x))); }
inline float fastSinOfSteadyAngleWithinLimit (float x) noexcept
{
    return static_cast<float> (fastSinOfSteadyAngleWithinLimit (static_cast<double> (x)));
}
inline float fastCosOfSteadyAngleWithinLimit (float x) noexcept
{
    return static_cast<float> (fastCosOfSteadyAngleWithinLimit (static_cast<double> (x)));
}
inline float fastCosOfSteadyAngle (float x) noexcept { return static_cast<float> (fastCosOfSteadyAngle (static_cast<double> (x))); }

inline float fastSin (float x) noexcept { return static_cast<float> (fastSin (static_cast<double> (x))); }
inline float fastCos (float x) noexcept { return static_cast<float> (fastCos (static_cast<double> (x))); }
inline float fastSinWithinLimit (float x) noexcept { return static_cast<float> (fastSinWithinLimit (static_cast<double> (x))); }
inline float fastCosWithinLimit (float x) noexcept { return static_cast<float> (fastCosWithinLimit (static_cast<double> (x))); }

// tan for |x| < pi/2, the range of every prewarped filter frequency below Nyquist.
inline double fastTan (double x) noexcept
{
    const double a = std::abs (x);
    if (! (a < trig::halfPi))
        return std::tan (x);
    const double t = a <= trig::quarterPi ? trig::tanKernel (a) : 1.0 / trig::tanKernel (trig::halfPi - a);
    return std::copysign (t, x);
}

// tan for |x| <= pi/4 (a prewarped angle folded by pi/4 - w): the kernel alone, no reduction.
// Within that range it is fastTan to the bit, the kernel being odd.
inline double tanWithinQuarterPi (double x) noexcept { return trig::tanKernel (x); }

inline float fastTan (float x) noexcept { return static_cast<float> (fastTan (static_cast<double> (x))); }

// fastTan, to the bit, for 0 <= x < pi/2 (a prewarped frequency below Nyquist): without the
// sign handling and the range check it has no use for there.
inline float tanBelowHalfPi (float x) noexcept
{
    const auto a = static_cast<double> (x);
    return static_cast<float> (a <= trig::quarterPi ? trig::tanKernel (a) : 1.0 / trig::tanKernel (trig::halfPi - a));
}
} // namespace quarlow::dsp
