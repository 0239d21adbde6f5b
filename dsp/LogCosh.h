#pragma once

#include <cmath>

namespace quarlow::dsp
{
// log(cosh(v)) with full relative precision everywhere: near zero through
// cosh(v) - 1 = 2 sinh^2(v / 2), which keeps the tiny curvature that anti-aliased shapers
// divide by small steps; further out in a form that cannot overflow.
inline double logCosh (double v) noexcept
{
    const double a = std::abs (v);
    if (a < 1.0)
    {
        const double s = std::sinh (0.5 * a);
        return std::log1p (2.0 * s * s);
    }
    return a + std::log1p (std::exp (-2.0 * a)) - 0.69314718055994530942;
}
} // namespace quarlow::dsp
