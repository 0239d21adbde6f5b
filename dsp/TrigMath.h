#pragma once

#include <cmath>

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

// sin and cos on [-pi/4, pi/4].
inline double sinKernel (double x) noexcept
{
    const double z = x * x;
    return x + x * z * (-1.66666666666666324348e-01 + z * (8.33333333332248946124e-03 + z * (-1.98412698298579493134e-04
                        + z * (2.75573137070700676789e-06 + z * (-2.50507602534068634195e-08 + z * 1.58969099521155010221e-10)))));
}

inline double cosKernel (double x) noexcept
{
    const double z = x * x;
    return 1.0 - 0.5 * z + z * z * (4.16666666666666019037e-02 + z * (-1.38888888888741095749e-03 + z * (2.48015872894767294178e-05
                                    + z * (-2.75573143513906633035e-07 + z * (2.08757232129817482790e-09 + z * -1.13596475577881948265e-11)))));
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

// Beyond this the two-part reduction loses accuracy; the library takes over (never reached
// by the phases and angles passed here).
constexpr double reductionLimit = 1.0e5;
} // namespace trig

inline double fastSin (double x) noexcept
{
    if (! (std::abs (x) < trig::reductionLimit))
        return std::sin (x);
    const double k = (x * trig::twoOverPi + trig::roundingShifter) - trig::roundingShifter;
    const double r = (x - k * trig::halfPiHigh) - k * trig::halfPiLow;
    switch (static_cast<int> (static_cast<long long> (k) & 3))
    {
        case 0: return trig::sinKernel (r);
        case 1: return trig::cosKernel (r);
        case 2: return -trig::sinKernel (r);
        default: return -trig::cosKernel (r);
    }
}

inline double fastCos (double x) noexcept
{
    if (! (std::abs (x) < trig::reductionLimit))
        return std::cos (x);
    const double k = (x * trig::twoOverPi + trig::roundingShifter) - trig::roundingShifter;
    const double r = (x - k * trig::halfPiHigh) - k * trig::halfPiLow;
    switch (static_cast<int> (static_cast<long long> (k) & 3))
    {
        case 0: return trig::cosKernel (r);
        case 1: return -trig::sinKernel (r);
        case 2: return -trig::cosKernel (r);
        default: return trig::sinKernel (r);
    }
}

inline float fastSin (float x) noexcept { return static_cast<float> (fastSin (static_cast<double> (x))); }
inline float fastCos (float x) noexcept { return static_cast<float> (fastCos (static_cast<double> (x))); }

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
