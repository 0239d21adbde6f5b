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

// tanh(v) / v as a series in v^2.
inline double tanhOverArgument (double v2) noexcept
{
    static constexpr double c[11] = { 1.0, -0.3333333333333333, 0.13333333333333333, -0.05396825396825397,
                                      0.021869488536155203, -0.008863235529902197, 0.003592128036572481,
                                      -0.0014558343870513183, 0.000590027440945586, -0.00023912911424355248,
                                      9.691537956929451e-05 };
    return explog::estrin10 (v2, c);
}
} // namespace hyperbolic

inline double fastTanh (double v) noexcept
{
    const double a = std::abs (v);
    if (a < hyperbolic::seriesLimit)
        return v * hyperbolic::tanhOverArgument (v * v);
    if (a > 20.0) // beyond this tanh is 1 to double precision; also catches infinity
        return std::copysign (1.0, v);
    const double t = 1.0 - 2.0 / (explog::expInRange (2.0 * a) + 1.0); // 2a lies in [0.5, 40] or is a NaN
    return std::copysign (t, v);
}

// tanh of a float, rounded to float: agrees with std::tanh (float) to its last bit but for
// rare one-unit differences in rounding. A NaN passes through.
inline float fastTanh (float v) noexcept
{
    return static_cast<float> (fastTanh (static_cast<double> (v)));
}
} // namespace quarlow::dsp
