#include "HalfBandDecimator.h"
#include "dsp/maths/EngineClones.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace quarlow::dsp
{
void HalfBandDecimator::prepare (int maxSamples)
{
    // The framework's down filter for a single maximum-quality 2x stage.
    constexpr float transitionWidth = 0.12f * 0.5f;
    constexpr float stopbandDb = -75.0f;
    auto structure = juce::dsp::FilterDesign<float>::designIIRLowpassHalfBandPolyphaseAllpassMethod (transitionWidth, stopbandDb);

    coefficients.clear();
    for (int i = 0; i < structure.directPath.size(); ++i)
        coefficients.push_back (structure.directPath.getObjectPointer (i)->coefficients[0]);
    for (int i = 1; i < structure.delayedPath.size(); ++i)
        coefficients.push_back (structure.delayedPath.getObjectPointer (i)->coefficients[0]);

    const int numStages = static_cast<int> (coefficients.size());
    directStages = numStages - numStages / 2;
    for (auto& s : states)
        s.assign (coefficients.size(), 0.0f);

    subSamples.setSize (2, 2 * std::max (maxSamples, 1), false, true, false);
    reset();
}

void HalfBandDecimator::reset() noexcept
{
    for (auto& s : states)
        std::fill (s.begin(), s.end(), 0.0f);
    delayed[0] = delayed[1] = 0.0f;
    subSamples.clear();
}

QUARLOW_ENGINE_CLONES void HalfBandDecimator::process (float* left, float* right, int numSamples) noexcept
{
    if (hasThreeAllpassesPerPath())
        decimate (numSamples, [left, right] (int i, float l, float r) noexcept QUARLOW_INLINE_LAMBDA
                  {
                      left[i] = l;
                      right[i] = r;
                  });
    else
        processAnyStages (left, right, numSamples);
}

double HalfBandDecimator::groupDelay (double cyclesPerOutputSample) const noexcept
{
    if (coefficients.empty())
        return 0.0;
    // Each allpass (a + z^-1) / (1 + a z^-1) runs once per output sample and delays a frequency
    // w (radians per output sample) by (1 - a^2) / (1 + 2a cos w + a^2) samples. Both paths pass
    // every frequency at full level, and the half sum of two unit phasors lies at the mean of
    // their phases, so the output is as late as the paths' mean; the delayed path's sub-sample
    // is half an output sample older, which adds half a sample to it.
    const double w = juce::MathConstants<double>::twoPi * cyclesPerOutputSample;
    double total = 0.0;
    for (const float coefficient : coefficients)
    {
        const double a = coefficient;
        total += (1.0 - a * a) / (1.0 + 2.0 * a * std::cos (w) + a * a);
    }
    return 0.5 * (total + 0.5);
}

bool HalfBandDecimator::channelsAgree (int numSamples) const noexcept
{
    const auto same = [] (const float* a, const float* b, std::size_t n) noexcept { return std::memcmp (a, b, n * sizeof (float)) == 0; };
    return states[0].size() == states[1].size() && same (states[0].data(), states[1].data(), states[0].size())
           && same (&delayed[0], &delayed[1], 1)
           && same (subSamples.getReadPointer (0), subSamples.getReadPointer (1), 2 * (std::size_t) numSamples);
}

void HalfBandDecimator::processAnyStages (float* left, float* right, int numSamples) noexcept
{
    // Both channels in one pass: two independent chains of allpasses for the processor to
    // overlap, each with exactly the arithmetic it has on its own.
    const float* coeffs = coefficients.data();
    const int numStages = static_cast<int> (coefficients.size());
    float* stateL = states[0].data();
    float* stateR = states[1].data();
    const float* inL = subSamples.getReadPointer (0);
    const float* inR = subSamples.getReadPointer (1);
    float delayL = delayed[0], delayR = delayed[1];

    const auto allpassStages = [coeffs, stateL, stateR] (int first, int end, float& l, float& r) noexcept
    {
        for (int n = first; n < end; ++n)
        {
            const float alpha = coeffs[n];
            const float outL = alpha * l + stateL[n];
            const float outR = alpha * r + stateR[n];
            stateL[n] = l - alpha * outL;
            stateR[n] = r - alpha * outR;
            l = outL;
            r = outR;
        }
    };

    for (int i = 0; i < numSamples; ++i)
    {
        // Direct path: the even sub-sample through its cascade of allpasses.
        float l = inL[2 * i], r = inR[2 * i];
        allpassStages (0, directStages, l, r);
        const float directL = l, directR = r;

        // Delayed path: the odd sub-sample, whose result joins the next output sample.
        l = inL[2 * i + 1];
        r = inR[2 * i + 1];
        allpassStages (directStages, numStages, l, r);

        left[i] = (delayL + directL) * 0.5f;
        right[i] = (delayR + directR) * 0.5f;
        delayL = l;
        delayR = r;
    }

    delayed[0] = delayL;
    delayed[1] = delayR;
    for (int n = 0; n < numStages; ++n)
    {
        juce::dsp::util::snapToZero (stateL[n]);
        juce::dsp::util::snapToZero (stateR[n]);
    }
}
} // namespace quarlow::dsp
