#pragma once

#include "ExpLogMath.h"

#include <cmath>

namespace quarlow::dsp
{
// tanh with one inline exp instead of the library's chain, for the shapers that call it where
// the table form (TanhTable.h) does not reach. It keeps full double precision near zero, where
// anti-aliased shapers divide small differences, through its Taylor series (11 terms reach 1e-17
// below |v| = 0.25); further out the absolute error is a few 1e-16, far below float resolution.
namespace hyperbolic
{
constexpr double seriesLimit = 0.25;

// A polynomial of degree 10 in z, c[0] + c[1] z + ... + c[10] z^10, in Estrin's form: pairs
// of terms and powers of z side by side, so that the processor need not wait on a chain of
// ten multiply-adds in a row (the shapers call these several times per sample).
inline double estrin10 (double z, const double (&c)[11]) noexcept
{
    const double z2 = z * z;
    const double z4 = z2 * z2;
    const double z8 = z4 * z4;
    const double p01 = c[0] + c[1] * z, p23 = c[2] + c[3] * z, p45 = c[4] + c[5] * z;
    const double p67 = c[6] + c[7] * z, p89 = c[8] + c[9] * z;
    const double q0 = p01 + p23 * z2, q1 = p45 + p67 * z2, q2 = p89 + c[10] * z2;
    return (q0 + q1 * z4) + q2 * z8;
}

// tanh(v) / v as a series in v^2.
inline double tanhOverArgument (double v2) noexcept
{
    static constexpr double c[11] = { 1.0, -0.3333333333333333, 0.13333333333333333, -0.05396825396825397,
                                      0.021869488536155203, -0.008863235529902197, 0.003592128036572481,
                                      -0.0014558343870513183, 0.000590027440945586, -0.00023912911424355248,
                                      9.691537956929451e-05 };
    return estrin10 (v2, c);
}
} // namespace hyperbolic

inline double fastTanh (double v) noexcept
{
    const double a = std::abs (v);
    if (a < hyperbolic::seriesLimit)
        return v * hyperbolic::tanhOverArgument (v * v);
    if (a > 20.0) // beyond this tanh is 1 to double precision; also catches infinity
        return std::copysign (1.0, v);
    const double t = 1.0 - 2.0 / (fastExp (2.0 * a) + 1.0);
    return std::copysign (t, v);
}

// tanh of a float, rounded to float: agrees with std::tanh (float) to its last bit but for
// rare one-unit differences in rounding. A NaN passes through.
inline float fastTanh (float v) noexcept
{
    return static_cast<float> (fastTanh (static_cast<double> (v)));
}
} // namespace quarlow::dsp
