/*
 * Runs a mono signal through two shelves and a peaking cut in series, computing in double and
 * returning float. Setters clamp and store a control, then recompute its coefficients once it has
 * moved far enough; prepare recomputes them all for a new rate. Sample and block processing choose
 * their stages by the same thresholds. The block path works on copies of the filters and writes
 * them back whole, so no setter may run during a block.
 */
#include "PostEq.h"
#include "dsp/maths/EngineClones.h"

#include "dsp/maths/DspMath.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

namespace quarlow::dsp
{
namespace
{
// Cookbook shelves at slope 1, with A = 10^(gain/40).
void setLowShelf (Biquad& filter, double frequency, double A) noexcept
{
    const double w = twoPi * frequency / filter.sampleRate;
    const double c = std::cos (w);
    const double alpha = std::sin (w) / 2.0 * std::sqrt (2.0);
    const double k = 2.0 * std::sqrt (A) * alpha;
    const double a0 = (A + 1.0) + (A - 1.0) * c + k;
    // The order is b0, b1, b2, a1, a2, each divided by a0. At 0 Hz the numerator sums to A squared
    // times the denominator, so for -12 dB A is 0.501 and the lows are scaled by 0.251.
    filter.setCoefficients (A * ((A + 1.0) - (A - 1.0) * c + k) / a0,
                            2.0 * A * ((A - 1.0) - (A + 1.0) * c) / a0,
                            A * ((A + 1.0) - (A - 1.0) * c - k) / a0,
                            -2.0 * ((A - 1.0) + (A + 1.0) * c) / a0,
                            ((A + 1.0) + (A - 1.0) * c - k) / a0);
}

// Mirrors the low shelf by flipping the signs of the cosine and of b1 and a1: 0 Hz passes at unity
// and the gain of A squared is reached at half the rate.
void setHighShelf (Biquad& filter, double frequency, double A) noexcept
{
    const double w = twoPi * frequency / filter.sampleRate;
    const double c = std::cos (w);
    const double alpha = std::sin (w) / 2.0 * std::sqrt (2.0);
    const double k = 2.0 * std::sqrt (A) * alpha;
    const double a0 = (A + 1.0) - (A - 1.0) * c + k;
    filter.setCoefficients (A * ((A + 1.0) + (A - 1.0) * c + k) / a0,
                            -2.0 * A * ((A - 1.0) + (A + 1.0) * c) / a0,
                            A * ((A + 1.0) + (A - 1.0) * c - k) / a0,
                            2.0 * ((A - 1.0) - (A + 1.0) * c) / a0,
                            ((A + 1.0) - (A - 1.0) * c - k) / a0);
}
} // namespace

void PostEq::prepare (double sampleRate) noexcept
{
    const double rate = (std::isfinite (sampleRate) && sampleRate > 0.0) ? sampleRate : 44100.0;
    for (auto* filter : { &lowShelf, &highShelf, &notch })
    {
        filter->sampleRate = rate;
        filter->reset();
    }
    // Both read the rate back from the filters, so they must follow the loop.
    updateTilt();
    updateNotch();
}

void PostEq::reset() noexcept
{
    lowShelf.reset();
    highShelf.reset();
    notch.reset();
}

void PostEq::setEnabled (bool shouldBeOn) noexcept
{
    if (shouldBeOn == enabled)
        return;
    enabled = shouldBeOn;
    if (! enabled)
        reset();
}

void PostEq::setTilt (float tiltDb) noexcept
{
    // std::clamp would hand a NaN on and the threshold test would not stop it, so it would reach
    // the coefficients.
    if (! std::isfinite (tiltDb))
        return;
    const float clamped = std::clamp (tiltDb, -12.0f, 12.0f);
    // Compared with the stored tilt, not the last request, so slow moves add up: from 0 dB, 0.0006
    // is dropped but a following 0.0012 is taken.
    if (std::abs (clamped - tilt) < 0.001f)
        return;
    tilt = clamped;
    updateTilt();
}

void PostEq::setNotchFrequency (float hz) noexcept
{
    if (! std::isfinite (hz))
        return;
    const float clamped = std::clamp (hz, 50.0f, 12000.0f);
    if (std::abs (clamped - notchFrequency) < 0.01f)
        return;
    notchFrequency = clamped;
    updateNotch();
}

void PostEq::setNotchDepth (float depth) noexcept
{
    if (! std::isfinite (depth))
        return;
    const float clamped = std::clamp (depth, 0.0f, 1.0f);
    if (std::abs (clamped - notchDepth) < 0.001f)
        return;
    notchDepth = clamped;
    updateNotch();
}

void PostEq::updateTilt() noexcept
{
    const double rate = lowShelf.sampleRate;
    // The cap keeps each corner below half the rate, where the sine in alpha stays positive: at
    // 4000 Hz the high shelf sits at 1800 Hz instead of 2500.
    setLowShelf (lowShelf, std::min (200.0, 0.45 * rate), std::pow (10.0, -tilt / 40.0));
    setHighShelf (highShelf, std::min (2500.0, 0.45 * rate), std::pow (10.0, tilt / 40.0));
}

void PostEq::updateNotch() noexcept
{
    // Cookbook peaking filter at Q = 4 (alpha = sin w / 8).
    const double rate = notch.sampleRate;
    const double f = std::min (std::max (static_cast<double> (notchFrequency), 10.0), 0.45 * rate);
    // The centre gain is A squared, hence the 40: depth 1 gives A = 0.355 and a gain of 0.126. At
    // depth 0, A is 1 and numerator and denominator match.
    const double A = std::pow (10.0, -18.0 * notchDepth / 40.0);
    const double w = twoPi * f / rate;
    const double alpha = std::sin (w) * 0.125;
    const double a0 = 1.0 + alpha / A;
    const double b1 = -2.0 * std::cos (w) / a0;
    notch.setCoefficients ((1.0 + alpha * A) / a0, b1, (1.0 - alpha * A) / a0, b1, (1.0 - alpha / A) / a0);
}

float PostEq::processEnabled (float x) noexcept
{
    double y = x;
    // Coarser than the setter's step: a tilt of 0.005 dB is stored and its shelves computed, yet
    // they stay bypassed.
    if (std::abs (tilt) > 0.01f)
        y = highShelf.process (lowShelf.process (y));
    if (notchDepth > 0.001f)
        y = notch.process (y);
    return static_cast<float> (y);
}

QUARLOW_ENGINE_CLONES void PostEq::processEnabledBlock (float* samples, int n) noexcept
{
    Biquad low = lowShelf;
    Biquad high = highShelf;
    Biquad cut = notch;
    const auto run = [&] (auto tilted, auto notched) noexcept QUARLOW_INLINE_LAMBDA
    {
        // In pairs: the filters' states move along once per two samples.
        int i = 0;
        // With n = 5 this takes samples 0-1 and 2-3, and the single-sample branch below takes the
        // last.
        for (; i + 1 < n; i += 2)
        {
            double first = samples[i];
            double second = samples[i + 1];
            if constexpr (decltype (tilted)::value)
            {
                low.processPair (first, second);
                high.processPair (first, second);
            }
            if constexpr (decltype (notched)::value)
                cut.processPair (first, second);
            samples[i] = static_cast<float> (first);
            samples[i + 1] = static_cast<float> (second);
        }
        if (i < n)
        {
            double y = samples[i];
            if constexpr (decltype (tilted)::value)
                y = high.process (low.process (y));
            if constexpr (decltype (notched)::value)
                y = cut.process (y);
            samples[i] = static_cast<float> (y);
        }
    };
    const bool tilted = std::abs (tilt) > 0.01f;
    const bool notched = notchDepth > 0.001f;
    if (tilted && notched)
        run (std::true_type {}, std::true_type {});
    else if (tilted)
        run (std::true_type {}, std::false_type {});
    else if (notched)
        run (std::false_type {}, std::true_type {});
    else
        run (std::false_type {}, std::false_type {}); // through double and back, as process does
    lowShelf = low;
    highShelf = high;
    notch = cut;
}
} // namespace quarlow::dsp
