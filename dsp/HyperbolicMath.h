#pragma once

#include <cmath>

namespace quarlow::dsp
{
// tanh and log(cosh) for the shapers and filters that call them several times per sample:
// one exp (and one log) instead of the library's expm1/sinh/log1p chains. Both keep full
// double precision near zero, where anti-aliased shapers divide small differences, through
// their Taylor series (11 terms reach 1e-17 below |v| = 0.25); further out the closed forms
// have an absolute error of a few 1e-16, far below float resolution.
namespace hyperbolic
{
constexpr double seriesLimit = 0.25;
constexpr double ln2 = 0.69314718055994530942;

// tanh(v) / v as a series in v^2.
inline double tanhOverArgument (double v2) noexcept
{
    double p = 9.691537956929451e-05;
    p = p * v2 - 0.00023912911424355248;
    p = p * v2 + 0.000590027440945586;
    p = p * v2 - 0.0014558343870513183;
    p = p * v2 + 0.003592128036572481;
    p = p * v2 - 0.008863235529902197;
    p = p * v2 + 0.021869488536155203;
    p = p * v2 - 0.05396825396825397;
    p = p * v2 + 0.13333333333333333;
    p = p * v2 - 0.3333333333333333;
    return p * v2 + 1.0;
}

// log(cosh(v)) / v^2 as a series in v^2.
inline double logCoshOverSquare (double v2) noexcept
{
    double p = 4.405244525877023e-06;
    p = p * v2 - 1.1956455712177625e-05;
    p = p * v2 + 3.277930227475478e-05;
    p = p * v2 - 9.09896491907074e-05;
    p = p * v2 + 0.0002565805740408915;
    p = p * v2 - 0.0007386029608251831;
    p = p * v2 + 0.0021869488536155205;
    p = p * v2 - 0.006746031746031746;
    p = p * v2 + 0.022222222222222223;
    p = p * v2 - 0.08333333333333333;
    return p * v2 + 0.5;
}
} // namespace hyperbolic

inline double fastTanh (double v) noexcept
{
    const double a = std::abs (v);
    if (a < hyperbolic::seriesLimit)
        return v * hyperbolic::tanhOverArgument (v * v);
    if (a > 20.0) // beyond this tanh is 1 to double precision; also catches infinity
        return std::copysign (1.0, v);
    const double t = 1.0 - 2.0 / (std::exp (2.0 * a) + 1.0);
    return std::copysign (t, v);
}

// tanh of a float, rounded to float: agrees with std::tanh (float) to its last bit but for
// rare one-unit differences in rounding. A NaN passes through.
inline float fastTanh (float v) noexcept
{
    return static_cast<float> (fastTanh (static_cast<double> (v)));
}

// log(cosh(v)); cannot overflow.
inline double logCosh (double v) noexcept
{
    const double a = std::abs (v);
    if (a < hyperbolic::seriesLimit)
    {
        const double a2 = a * a;
        return a2 * hyperbolic::logCoshOverSquare (a2);
    }
    return a + std::log (1.0 + std::exp (-2.0 * a)) - hyperbolic::ln2;
}
} // namespace quarlow::dsp
