#include "HalfBandDecimator.h"

#include "SameBits.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <type_traits>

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

void HalfBandDecimator::process (float* left, float* right, int numSamples) noexcept
{
    // The design above always yields three allpasses per path: with the count known at compile
    // time the states stay in registers for the whole block.
    if (directStages == 3 && coefficients.size() == 6)
        processStages<3, 3> (left, right, numSamples);
    else
        processAnyStages (left, right, numSamples);
}

template <int numDirect, int numDelayed>
void HalfBandDecimator::processStages (float* left, float* right, int numSamples) noexcept
{
    constexpr int numStages = numDirect + numDelayed;
    std::array<float, static_cast<std::size_t> (numStages)> coeffs {}, stateL {}, stateR {};
    std::copy_n (coefficients.data(), numStages, coeffs.begin());
    std::copy_n (states[0].data(), numStages, stateL.begin());
    std::copy_n (states[1].data(), numStages, stateR.begin());
    const float* inL = subSamples.getReadPointer (0);
    const float* inR = subSamples.getReadPointer (1);
    float delayL = delayed[0], delayR = delayed[1];

    // A mono voice hands both channels the same sub-samples: with the states the same too, the
    // right channel's result is the left one's to the bit, so only the left one is worked out.
    const bool sameChannels = sameBits (delayL, delayR) && std::memcmp (stateL.data(), stateR.data(), sizeof (stateL)) == 0
                              && std::memcmp (inL, inR, sizeof (float) * 2 * (std::size_t) std::max (numSamples, 0)) == 0;

    // The same arithmetic in the same order as processAnyStages.
    const auto run = [&] (auto stereo) noexcept
    {
        constexpr bool bothChannels = decltype (stereo)::value;
        const auto allpassStages = [&coeffs, &stateL, &stateR] (auto first, auto end, float& l, float& r) noexcept
        {
            for (int n = decltype (first)::value; n < decltype (end)::value; ++n)
            {
                const float alpha = coeffs[(size_t) n];
                const float outL = alpha * l + stateL[(size_t) n];
                stateL[(size_t) n] = l - alpha * outL;
                l = outL;
                if constexpr (bothChannels)
                {
                    const float outR = alpha * r + stateR[(size_t) n];
                    stateR[(size_t) n] = r - alpha * outR;
                    r = outR;
                }
            }
        };
        using Zero = std::integral_constant<int, 0>;
        using Direct = std::integral_constant<int, numDirect>;
        using All = std::integral_constant<int, numStages>;

        for (int i = 0; i < numSamples; ++i)
        {
            float l = inL[2 * i], r = bothChannels ? inR[2 * i] : 0.0f;
            allpassStages (Zero {}, Direct {}, l, r);
            const float directL = l;
            [[maybe_unused]] const float directR = r;

            l = inL[2 * i + 1];
            if constexpr (bothChannels)
                r = inR[2 * i + 1];
            allpassStages (Direct {}, All {}, l, r);

            left[i] = (delayL + directL) * 0.5f;
            delayL = l;
            if constexpr (bothChannels)
            {
                right[i] = (delayR + directR) * 0.5f;
                delayR = r;
            }
        }
    };

    if (sameChannels)
    {
        run (std::false_type {});
        std::copy_n (left, std::max (numSamples, 0), right);
        stateR = stateL;
        delayR = delayL;
    }
    else
    {
        run (std::true_type {});
    }

    delayed[0] = delayL;
    delayed[1] = delayR;
    for (int n = 0; n < numStages; ++n)
    {
        juce::dsp::util::snapToZero (stateL[(size_t) n]);
        juce::dsp::util::snapToZero (stateR[(size_t) n]);
    }
    std::copy_n (stateL.begin(), numStages, states[0].data());
    std::copy_n (stateR.begin(), numStages, states[1].data());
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
