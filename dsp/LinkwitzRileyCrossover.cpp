#include "LinkwitzRileyCrossover.h"

#include "DspMath.h"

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
    for (auto* stage : { &lowPass1, &lowPass2, &highPass1, &highPass2, &phaseMatch })
        stage->sampleRate = sampleRate;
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
    for (auto* stage : { &lowPass1, &lowPass2, &highPass1, &highPass2, &phaseMatch })
        stage->reset();
}

void LinkwitzRileyCrossover::computeCoefficients() noexcept
{
    // Cookbook low- and high-pass at Q = 1/sqrt(2).
    const double w = twoPi * static_cast<double> (cutoff) / sampleRate;
    const double c = std::cos (w);
    const double alpha = std::sin (w) / 1.4142135623730951;
    const double n = 1.0 / (1.0 + alpha);
    const double a1 = -2.0 * c * n;
    const double a2 = (1.0 - alpha) * n;

    const double lowB0 = 0.5 * (1.0 - c) * n;
    const double highB0 = 0.5 * (1.0 + c) * n;
    lowPass1.setCoefficients (lowB0, 2.0 * lowB0, lowB0, a1, a2);
    lowPass2.setCoefficients (lowB0, 2.0 * lowB0, lowB0, a1, a2);
    highPass1.setCoefficients (highB0, -2.0 * highB0, highB0, a1, a2);
    highPass2.setCoefficients (highB0, -2.0 * highB0, highB0, a1, a2);

    // low^2 + high^2 of the Butterworth pair is the second-order allpass on the same poles.
    phaseMatch.setCoefficients (a2, a1, 1.0, a1, a2);
}
} // namespace quarlow::dsp
