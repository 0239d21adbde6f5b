#include "dsp/maths/SameBits.h"
#include "dsp/oscillators/PdOscillator.h"
#include "dsp/oscillators/PdWave.h"

#include <gtest/gtest.h>

using quarlow::dsp::evaluatePdWave;
using quarlow::dsp::evaluateResonantSawAndTriangle;
using quarlow::dsp::getPdWaveNormalisationGains;
using quarlow::dsp::PdOscillator;
using quarlow::dsp::PdWave;
using quarlow::dsp::sameBits;

namespace
{
// Phases from 0 to just below 1, edges and the points where the fast phase wraps included.
constexpr float phases[] = { 0.0f, 1.0e-7f, 0.03125f, 0.1f, 0.2499999f, 0.25f, 0.3f, 0.4999999f, 0.5f,
                             0.53125f, 0.6f, 0.75f, 0.9f, 0.9999999f };
// Amounts outside [0, 1] are clamped the same way on both paths.
constexpr float amounts[] = { -1.0f, 0.0f, 1.0e-6f, 0.35f, 0.5f, 0.999f, 1.0f, 2.0f };
constexpr float ratios[] = { 1.0f, 3.7f, quarlow::dsp::kPdResonanceRatio };
} // namespace

// The saw and triangle evaluated together are the single-wave results to the bit.
TEST (PdWaveSharedCosine, ResonantSawAndTriangleTogetherEqualEachAlone)
{
    for (const float ratio : ratios)
        for (const float amount : amounts)
            for (const float p : phases)
            {
                const auto pair = evaluateResonantSawAndTriangle (p, amount, ratio);
                EXPECT_TRUE (sameBits (pair.saw, evaluatePdWave (5, p, amount, ratio))) << p << " " << amount << " " << ratio;
                EXPECT_TRUE (sameBits (pair.triangle, evaluatePdWave (6, p, amount, ratio))) << p << " " << amount << " " << ratio;
            }
}

// The resonant saw's morph toward the triangle, which takes the shared path, is the blend of
// the two waves evaluated one by one, at any pulse width, gain and morph.
TEST (PdWaveSharedCosine, ResonantSawMorphIsTheBlendOfBothWaves)
{
    PdOscillator osc;
    const float triangleGain = getPdWaveNormalisationGains()[static_cast<int> (PdWave::restriangle)];
    const float widths[] = { 0.5f, 0.2f, 0.8f };
    const float morphs[] = { 1.0e-6f, 0.5f, 1.0f };

    for (const float width : widths)
        for (const float morph : morphs)
            for (const float amount : amounts)
                for (const float p : phases)
                {
                    const PdOscillator::WaveSettings settings { PdWave::ressaw, 0.8f, width, morph };
                    const float v = osc.evaluateShaped (5, p, amount, width, 0.8f, true);
                    const float w = osc.evaluateShaped (6, p, amount, width, triangleGain, true);
                    EXPECT_TRUE (sameBits (osc.evaluateMorphed (p, amount, settings, true), v + (w - v) * morph))
                        << p << " " << amount << " " << width << " " << morph;
                }
}
