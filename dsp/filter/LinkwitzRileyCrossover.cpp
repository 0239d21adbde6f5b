#include "LinkwitzRileyCrossover.h"

#include "dsp/maths/DspMath.h"
#include "dsp/maths/SameBits.h"

#include <algorithm>
#include <cmath>

namespace quarlow::dsp
{
float LinkwitzRileyCrossover::clampToRate (float hz) const noexcept
{
    // max before min, so that even an absurdly low rate cannot invert the bounds.
    return std::min (std::max (hz, 20.0f), static_cast<float> (0.45 * sampleRate));
}

void LinkwitzRileyCrossover::prepare (double rate) noexcept
{
    sampleRate = (std::isfinite (rate) && rate > 0.0) ? rate : 44100.0;
    cutoff = clampToRate (cutoff);
    computeCoefficients();
    reset();
}

void LinkwitzRileyCrossover::setCutoff (float hz) noexcept
{
    if (! std::isfinite (hz))
        return;
    const float clamped = clampToRate (hz);
    if (std::abs (clamped - cutoff) < 0.01f)
        return;
    cutoff = clamped;
    computeCoefficients();
}

void LinkwitzRileyCrossover::reset() noexcept
{
    input1 = input2 = first1 = first2 = second1 = second2 = Lanes {};
    allpassX1 = allpassX2 = allpassY1 = allpassY2 = 0.0;
}

void LinkwitzRileyCrossover::flushTinyStates() noexcept
{
    // The input histories too: they are usually an earlier split's outputs, which its own
    // flush has just cleared, so that silence leaves every state at exact zero.
    for (Lanes* lanes : { &input1, &input2, &first1, &first2, &second1, &second2 })
        *lanes = flushTiny (*lanes);
    for (double* y : { &allpassX1, &allpassX2, &allpassY1, &allpassY2 })
        if (std::abs (*y) < 1.0e-25)
            *y = 0.0;
}

namespace
{
bool same (LinkwitzRileyCrossover::Lanes p, LinkwitzRileyCrossover::Lanes q) noexcept { return sameBits (p[0], q[0]) && sameBits (p[1], q[1]); }
} // namespace

bool LinkwitzRileyCrossover::hasSameStateAs (const LinkwitzRileyCrossover& o) const noexcept
{
    return sameBits (sampleRate, o.sampleRate) && sameBits (cutoff, o.cutoff) && hasSameCoefficientsAs (o) && same (input1, o.input1)
           && same (input2, o.input2) && same (first1, o.first1) && same (first2, o.first2)
           && same (second1, o.second1) && same (second2, o.second2) && sameBits (allpassX1, o.allpassX1)
           && sameBits (allpassX2, o.allpassX2) && sameBits (allpassY1, o.allpassY1) && sameBits (allpassY2, o.allpassY2);
}

bool LinkwitzRileyCrossover::hasSameCoefficientsAs (const LinkwitzRileyCrossover& o) const noexcept
{
    return same (b0, o.b0) && same (b1, o.b1) && same (b2, o.b2) && same (a1, o.a1) && same (a2, o.a2);
}

void LinkwitzRileyCrossover::computeCoefficients() noexcept
{
    // Cookbook low- and high-pass at Q = 1/sqrt(2).
    const double w = twoPi * static_cast<double> (cutoff) / sampleRate;
    const double c = std::cos (w);
    const double alpha = std::sin (w) / 1.4142135623730951;
    const double n = 1.0 / (1.0 + alpha);
    const double poleA1 = -2.0 * c * n;
    const double poleA2 = (1.0 - alpha) * n;

    const double lowB0 = 0.5 * (1.0 - c) * n;
    const double highB0 = 0.5 * (1.0 + c) * n;
    b0 = Lanes { lowB0, highB0 };
    b1 = Lanes { 2.0 * lowB0, -2.0 * highB0 };
    b2 = Lanes { lowB0, highB0 };
    a1 = Lanes { poleA1, poleA1 };
    a2 = Lanes { poleA2, poleA2 };
    // low^2 + high^2 of the Butterworth pair is the second-order allpass on the same poles,
    // which `allpass` runs from a1 and a2.
}
} // namespace quarlow::dsp
