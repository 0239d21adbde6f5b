#pragma once

#include "dsp/maths/SameBits.h"

#include <cmath>

namespace quarlow::dsp
{
// Direct-form-I biquad with a0 normalised to 1. Coefficients and states are double: the
// crossovers and shelves sit a few hundred hertz up at rates near 200 kHz, where float
// coefficients visibly bend the response and float states add audible noise.
struct Biquad
{
    double sampleRate = 44100.0;
    double b0 = 1.0, b1 = 0.0, b2 = 0.0, a1 = 0.0, a2 = 0.0;
    double x1 = 0.0, x2 = 0.0, y1 = 0.0, y2 = 0.0;

    void setCoefficients (double nb0, double nb1, double nb2, double na1, double na2) noexcept
    {
        b0 = nb0;
        b1 = nb1;
        b2 = nb2;
        a1 = na1;
        a2 = na2;
    }

    void reset() noexcept { x1 = x2 = y1 = y2 = 0.0; }

    bool hasSameStateAs (const Biquad& o) const noexcept
    {
        return sameBits (sampleRate, o.sampleRate) && sameBits (b0, o.b0) && sameBits (b1, o.b1) && sameBits (b2, o.b2)
               && sameBits (a1, o.a1) && sameBits (a2, o.a2) && sameBits (x1, o.x1) && sameBits (x2, o.x2)
               && sameBits (y1, o.y1) && sameBits (y2, o.y2);
    }

    double process (double x) noexcept
    {
        const double y = flushed (b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2);
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }

    // Two samples in place, as two calls of process give them, with the states moved along once.
    void processPair (double& first, double& second) noexcept
    {
        const double a = flushed (b0 * first + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2);
        const double b = flushed (b0 * second + b1 * first + b2 * x1 - a1 * a - a2 * y1);
        x2 = first;
        x1 = second;
        y2 = a;
        y1 = b;
        first = a;
        second = b;
    }

    // A filter ringing out into silence would otherwise decay into the subnormal range.
    static double flushed (double y) noexcept { return std::abs (y) < 1.0e-25 ? 0.0 : y; }
};
} // namespace quarlow::dsp
