#include "dsp/maths/SameBits.h"
#include "dsp/oscillators/PdWave.h"

#include <gtest/gtest.h>

namespace
{
using quarlow::dsp::evaluatePdWave;
using quarlow::dsp::evaluatePdWavePair;
using quarlow::dsp::kNumPdWaves;
using quarlow::dsp::PdWaveShape;
using quarlow::dsp::sameBits;

// Every wave, with its shape held or changing between calls, gives at two phases what two
// single evaluations give, to the bit: phase pairs one sub-sample apart (one quadrant, mostly),
// far apart (different quadrants and sides of the half cycle) and across the cycle's wrap.
TEST (PdWavePair, PairsAreTwoSingleEvaluationsToTheBit)
{
    const float amounts[] = { -1.0f, 0.0f, 1.0e-6f, 0.35f, 0.5f, 0.999f, 1.0f, 2.0f };
    const float ratios[] = { 1.0f, 3.7f, quarlow::dsp::kPdResonanceRatio };
    const float offsets[] = { 1.0e-3f, 0.1f, 0.37f, 0.5f };
    constexpr int steps = 997;

    for (int wave = -1; wave <= kNumPdWaves; ++wave)
        for (const float ratio : ratios)
        {
            PdWaveShape pairHeld, singleHeld;
            for (const float amount : amounts)
                for (const float offset : offsets)
                    for (int i = 0; i < steps; ++i)
                    {
                        const float p = static_cast<float> (i) / static_cast<float> (steps);
                        const float q = p + offset - (p + offset >= 1.0f ? 1.0f : 0.0f);
                        const auto pair = evaluatePdWavePair (pairHeld, wave, p, q, amount, ratio);
                        const float first = evaluatePdWave (singleHeld, wave, p, amount, ratio);
                        const float second = evaluatePdWave (singleHeld, wave, q, amount, ratio);
                        ASSERT_TRUE (sameBits (pair.first, first) && sameBits (pair.second, second))
                            << "wave " << wave << ", amount " << amount << ", ratio " << ratio << ", phases " << p << ", " << q;
                        ASSERT_TRUE (sameBits (first, evaluatePdWave (wave, p, amount, ratio)));
                    }
        }
}
} // namespace
