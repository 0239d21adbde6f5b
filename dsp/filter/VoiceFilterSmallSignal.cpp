#include "VoiceFilter.h"

#include "dsp/maths/DspMath.h"

#include <cmath>
#include <complex>

namespace quarlow::dsp
{
namespace
{
using Complex = std::complex<double>;

// One trapezoidal one-pole stage (v = (u - s) G, y = v + s, s' = y + v) as y / u: the state
// before a sample is 2 z^-1 y / (1 + z^-1), and y = G u + (1 - G) s.
Complex onePoleStage (double G, Complex zInv)
{
    return G * (1.0 + zInv) / (1.0 + zInv - 2.0 * (1.0 - G) * zInv);
}
} // namespace

double VoiceFilter::smallSignalMagnitude (FilterModel m, double hz) const noexcept
{
    const Complex zInv = std::polar (1.0, -twoPi * hz / sampleRate);

    if (m == FilterModel::phase)
    {
        Complex chain = 1.0;
        for (const float b : allpassCoefficients)
            chain *= (zInv - static_cast<double> (b)) / (1.0 - static_cast<double> (b) * zInv);
        // The feedback taps the chain's output of the previous sample.
        const Complex wet = chain / (1.0 + static_cast<double> (phaseFeedback) * zInv * chain);
        const double amount = static_cast<double> (phaseNotchDepth) * static_cast<double> (phaseMix);
        return std::abs (1.0 + (wet - 1.0) * amount);
    }

    const double G = cascade.G;
    const Complex h1 = onePoleStage (G, zInv);
    const Complex h4 = h1 * h1 * h1 * h1;
    const double g4 = G * G * G * G;

    switch (m)
    {
        case FilterModel::ladder:
        {
            // The feedback estimate is the cascade's output less this sample's input share.
            const double k = ladderK;
            return std::abs ((1.0 + 0.5 * k) * h4 / (1.0 + k * (h4 - g4)));
        }
        case FilterModel::diode:
        {
            const double k = diodeK;
            const Complex y = h4 / (1.0 + k * (h4 - g4));
            const double c = diodeLowPassCoefficient;
            const Complex lowPass = c / (1.0 - (1.0 - c) * zInv);
            return std::abs (0.95 * y * (1.0 - 0.6 * lowPass));
        }
        case FilterModel::state:
        {
            // The feedback reads the last stage's state before this sample.
            const double k = stateK;
            const Complex lastState = 2.0 * zInv / (1.0 + zInv);
            return std::abs (0.85 * h4 / (1.0 + k * lastState * h4));
        }
        case FilterModel::phase:
        default:
            return 1.0;
    }
}
} // namespace quarlow::dsp
