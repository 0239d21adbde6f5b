#include "HalfBandDecimator.h"
#include "dsp/maths/EngineClones.h"

#include <algorithm>
#include <array>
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
    // The design above always yields three allpasses per path: with the count known at compile
    // time the states stay in registers for the whole block.
    if (directStages == 3 && coefficients.size() == 6)
        processStages<3, 3> (left, right, numSamples);
    else
        processAnyStages (left, right, numSamples);
}

// Inline in the wide clone of process: out of line it ran in the plain form.
template <int numDirect, int numDelayed>
[[gnu::always_inline]] inline void HalfBandDecimator::processStages (float* left, float* right, int numSamples) noexcept
{
    // Per output sample, four chains that never meet: the even sub-sample of each channel
    // through the direct allpasses and the odd one through the delayed allpasses. With as many
    // allpasses on both paths they run as the lanes of one vector (direct left, direct right,
    // delayed left, delayed right), each lane the scalar arithmetic of processAnyStages.
    static_assert (numDirect == numDelayed);
    using Floats = float __attribute__ ((vector_size (16)));
    constexpr std::size_t numPairs = numDirect;
    std::array<Floats, numPairs> alpha {}, state {};
    for (std::size_t n = 0; n < numPairs; ++n)
    {
        const float direct = coefficients[n], delayedCoeff = coefficients[n + numPairs];
        alpha[n] = Floats { direct, direct, delayedCoeff, delayedCoeff };
        state[n] = Floats { states[0][n], states[1][n], states[0][n + numPairs], states[1][n + numPairs] };
    }
    const float* inL = subSamples.getReadPointer (0);
    const float* inR = subSamples.getReadPointer (1);
    Floats last { 0.0f, 0.0f, delayed[0], delayed[1] };
    const Floats half { 0.5f, 0.5f, 0.5f, 0.5f };

    for (int i = 0; i < numSamples; ++i)
    {
        // Each channel's two sub-samples in one load, interleaved into the lanes' order.
        using Two = float __attribute__ ((vector_size (8)));
        Two l, r;
        std::memcpy (&l, inL + 2 * i, sizeof l);
        std::memcpy (&r, inR + 2 * i, sizeof r);
        Floats x = __builtin_shufflevector (l, r, 0, 2, 1, 3);
        for (std::size_t n = 0; n < numPairs; ++n)
        {
            const Floats out = alpha[n] * x + state[n];
            state[n] = x - alpha[n] * out;
            x = out;
        }
        // The last delayed results join this sample's direct ones.
        const Floats joined = (__builtin_shufflevector (last, last, 2, 3, 2, 3) + x) * half;
        left[i] = joined[0];
        right[i] = joined[1];
        last = x;
    }

    delayed[0] = last[2];
    delayed[1] = last[3];
    for (std::size_t n = 0; n < numPairs; ++n)
    {
        for (int lane = 0; lane < 4; ++lane)
        {
            float value = state[n][lane];
            juce::dsp::util::snapToZero (value);
            states[(std::size_t) (lane & 1)][n + (lane < 2 ? 0 : numPairs)] = value;
        }
    }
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
