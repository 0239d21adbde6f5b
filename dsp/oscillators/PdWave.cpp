/*
 * Gives the sample of a phase-distortion wave for a phase, amount and resonance ratio, and the
 * gains that match the waves' RMS. The evaluators wrap the inline kernels of pd_wave; those given
 * a held shape leave it filled for the next call. The gain table comes from running the plain
 * evaluator over one cycle of each wave, so a changed kernel changes the gains too.
 */
#include "PdWave.h"
#include "dsp/maths/EngineClones.h"

#include "PdWaveKernels.h"

#include "dsp/maths/SameBits.h"
#include "dsp/maths/SineLanes.h"
#include "dsp/maths/TrigMath.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace quarlow::dsp
{
namespace
{
using namespace pd_wave;

std::array<float, kNumPdWaves> computeNormalisationGains() noexcept
{
    constexpr int points = 4096;

    // The saw at full amount, with its m = 0.01 folded into the two constants.
    double referenceSum = 0.0;
    for (int i = 0; i < points; ++i)
    {
        const float b = static_cast<float> (i) / static_cast<float> (points);
        // The constants are makeShape's slopes for wave 0 at amount 1: 0.49 / 0.99 and 0.49 /
        // 0.01. At b = 0.01 both sides of the min give 0.49, so the angle is half a turn and the
        // cosine -1. If the saw's knee changes, these must follow.
        const float v = std::cos ((std::min ((1.0f - b) * 0.4949495f, 49.000004f * b) + b) * kTwoPi);
        referenceSum += static_cast<double> (v) * static_cast<double> (v);
    }
    const double referenceRms = std::sqrt (referenceSum / points);

    std::array<float, kNumPdWaves> gains {};
    for (int wave = 0; wave < kNumPdWaves; ++wave)
    {
        double sum = 0.0;
        for (int k = 0; k < points; ++k)
        {
            const float v = evaluatePdWave (wave, static_cast<float> (k) / static_cast<float> (points), 1.0f, kPdResonanceRatio);
            sum += static_cast<double> (v) * static_cast<double> (v);
        }
        const double rms = std::sqrt (sum / points);
        // A nearly silent wave gets 1 instead of a division by almost zero. The pwm wave is 1 or
        // -1 throughout, so its RMS is 1 and its gain is referenceRms itself.
        gains[static_cast<size_t> (wave)] = rms > 1.0e-6 ? static_cast<float> (referenceRms / rms) : 1.0f;
    }
    return gains;
}
} // namespace

QUARLOW_ENGINE_CLONES float evaluatePdWave (int wave, float p, float amount, float resonanceRatio) noexcept
{
    return pd_wave::evaluate (wave, p, amount, resonanceRatio);
}

QUARLOW_ENGINE_CLONES float evaluatePdWave (PdWaveShape& held, int wave, float p, float amount, float resonanceRatio) noexcept
{
    return pd_wave::evaluate (held, wave, p, amount, resonanceRatio);
}

QUARLOW_ENGINE_CLONES FloatPair evaluatePdWavePair (PdWaveShape& held, int wave, float p, float q, float amount, float resonanceRatio) noexcept
{
    if (holds (held, wave, amount, resonanceRatio))
        return evaluateShapePair (held, p, q);
    const PdWaveShape shape = makeShape (wave, amount, resonanceRatio);
    const FloatPair values = evaluateShapePair (shape, p, q);
    hold (held, shape);
    return values;
}

QUARLOW_ENGINE_CLONES ResonantSawAndTriangle evaluateResonantSawAndTriangle (float p, float amount, float resonanceRatio) noexcept
{
    // The clamp matches makeShape's. For p = 0.5, amount 0.5 and ratio 16 the fast phase is the
    // fraction of 8.5 * 0.5, 0.25: the cosine is about 0, the saw 0.5 and the triangle 0.
    const float c = fastCosWithinLimit (kTwoPi * resonantPhaseOf (p, std::clamp (amount, 0.0f, 1.0f), resonanceRatio));
    return { resonantSawFromCosine (c, p), resonantTriangleFromCosine (c, p) };
}

const float* getPdWaveNormalisationGains() noexcept
{
    // Function-local static: the runtime serialises the first call, later calls only read.
    static const std::array<float, kNumPdWaves> gains = computeNormalisationGains();
    return gains.data();
}

float getPdWaveNormalisationGain (int wave) noexcept
{
    // As unsigned, a negative wave becomes a huge number, so one comparison rejects both ends
    // before the table is indexed.
    return static_cast<unsigned int> (wave) < static_cast<unsigned int> (kNumPdWaves)
               ? getPdWaveNormalisationGains()[wave]
               : 1.0f;
}
} // namespace quarlow::dsp
