#include "dsp/oscillators/PdWave.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using quarlow::dsp::evaluatePdWave;
using quarlow::dsp::getPdWaveNormalisationGains;
using quarlow::dsp::kPdResonanceRatio;

struct WaveValueCase
{
    int wave;
    float phase, amount, ratio, expected;
};

// Expected values worked out in double precision from the wave definitions.
const WaveValueCase waveValueCases[] = {
    { 0, 0.3f, 0.0f, 16.0f, -0.3090170f },    // saw, undistorted: cos(2 pi p)
    { 0, 0.005f, 1.0f, 16.0f, 0.0f },          // saw, m = 0.01: a quarter cycle by p = m/2
    { 0, 0.3f, 1.0f, 16.0f, -0.6056097f },
    { 0, 0.2f, 0.5f, 16.0f, -0.8090170f },
    { 1, 0.3f, 0.0f, 16.0f, -0.3090170f },    // square, undistorted
    { 1, 0.2f, 0.0625f, 16.0f, 1.0f },         // s = 0.5: flat top
    { 1, 0.45f, 0.0625f, 16.0f, -0.8090170f },
    { 1, 0.8f, 0.3f, 16.0f, -1.0f },
    { 2, 0.3f, 0.5f, 16.0f, 1.0f },            // pulse holds its peak until p = amount
    { 2, 0.75f, 0.5f, 16.0f, -1.0f },
    { 2, 0.9f, 0.2f, 16.0f, 0.7071068f },
    { 3, 0.1f, 0.0f, 16.0f, 0.3090170f },      // sinepulse, undistorted: cos(4 pi p)
    { 3, 0.2f, 1.0f, 16.0f, 0.3568862f },
    { 3, 0.3f, 0.6f, 16.0f, 0.7358649f },
    { 4, 0.3f, 1.0f, 16.0f, -0.3090170f },     // halfsine: first half plain
    { 4, 0.55f, 0.5f, 16.0f, -0.8090170f },
    { 4, 0.7f, 0.2f, 16.0f, 0.0f },
    { 5, 0.3f, 1.0f, 16.0f, 0.5163119f },      // ressaw
    { 5, 0.53125f, 1.0f, 16.0f, 0.0625f },
    { 5, 0.41f, 0.35f, 16.0f, -0.1350889f },
    { 5, 0.125f, 1.0f, 4.0f, -0.75f },         // a ratio of the caller's own
    { 6, 0.2f, 0.0f, 16.0f, -0.4763932f },     // restriangle
    { 6, 0.63f, 1.0f, 16.0f, 0.3884669f },
    { 6, 0.37f, 0.4f, 16.0f, -0.8848027f },
    { 7, 0.875f, 0.0f, 16.0f, -0.1767767f },   // restrapezoid
    { 7, 0.66f, 1.0f, 16.0f, -0.2503247f },
    { 7, 0.21f, 0.7f, 16.0f, 0.5090414f },
    { 8, 0.3f, 0.4f, 16.0f, 1.0f },            // pwm ignores amount and ratio
    { 8, 0.7f, 0.4f, 16.0f, -1.0f },
    { 9, 0.125f, 0.0f, 16.0f, 0.5303301f },    // respulse
    { 9, 0.77f, 1.0f, 16.0f, -0.2299208f },
    { 9, 0.33f, 0.55f, 16.0f, 0.3216690f },
    { 9, 0.6f, 1.0f, 3.0f, 0.0618034f },
};

TEST (PdWave, EvaluatesEachWaveAtChosenPhases)
{
    for (const auto& c : waveValueCases)
        EXPECT_NEAR (evaluatePdWave (c.wave, c.phase, c.amount, c.ratio), c.expected, 2.0e-4f)
            << "wave " << c.wave << " phase " << c.phase << " amount " << c.amount << " ratio " << c.ratio;
}

TEST (PdWave, UndistortedWavesAreCosinesAndResonantOnesRunOneCycle)
{
    for (int i = 0; i < 64; ++i)
    {
        const float p = static_cast<float> (i) / 64.0f;
        const float cosine = std::cos (6.2831855f * p);
        for (int wave : { 0, 1, 2, 4 })
            EXPECT_NEAR (evaluatePdWave (wave, p, 0.0f, kPdResonanceRatio), cosine, 1.0e-5f) << wave << " at " << p;
        EXPECT_NEAR (evaluatePdWave (3, p, 0.0f, kPdResonanceRatio), std::cos (12.566371f * p), 1.0e-5f);
        EXPECT_NEAR (evaluatePdWave (5, p, 0.0f, kPdResonanceRatio), 1.0f - (0.5f - 0.5f * cosine) * 2.0f * (1.0f - p), 1.0e-5f);
    }
}

TEST (PdWave, ResonantSawRunsSixteenCyclesAtFullAmount)
{
    // Peaks of the resonant cosine: value 1 wherever 16 p is whole, in every one of 16 cycles.
    int peaks = 0;
    for (int i = 0; i < 16; ++i)
        if (std::abs (evaluatePdWave (5, static_cast<float> (i) / 16.0f, 1.0f, 16.0f) - 1.0f) < 1.0e-5f)
            ++peaks;
    EXPECT_EQ (peaks, 16);
    EXPECT_NEAR (evaluatePdWave (5, 1.5f / 16.0f, 1.0f, 16.0f), 1.0f - 2.0f * (1.0f - 1.5f / 16.0f), 1.0e-4f);
}

TEST (PdWave, AmountIsClampedAndUnknownWavesAreSilent)
{
    for (int wave = 0; wave < 10; ++wave)
        for (float p : { 0.0f, 0.13f, 0.49f, 0.5f, 0.77f, 0.999f })
        {
            EXPECT_EQ (evaluatePdWave (wave, p, 1.7f, 16.0f), evaluatePdWave (wave, p, 1.0f, 16.0f));
            EXPECT_EQ (evaluatePdWave (wave, p, -0.2f, 16.0f), evaluatePdWave (wave, p, 0.0f, 16.0f));
        }

    for (int wave : { 10, -1, 1000, -1000 })
        EXPECT_EQ (evaluatePdWave (wave, 0.3f, 0.5f, 16.0f), 0.0f) << wave;
}

TEST (PdWave, NormalisationGainsMatchTheirTable)
{
    const float expected[10] = { 1.000f, 0.707f, 0.709f, 1.000f, 0.819f, 1.000f, 0.998f, 1.225f, 0.707f, 1.732f };
    const float* gains = getPdWaveNormalisationGains();
    for (int wave = 0; wave < 10; ++wave)
        EXPECT_NEAR (gains[wave], expected[wave], 0.0015f) << "wave " << wave;

    EXPECT_EQ (getPdWaveNormalisationGains(), gains) << "one shared table";
    EXPECT_EQ (quarlow::dsp::getPdWaveNormalisationGain (7), gains[7]);
    EXPECT_EQ (quarlow::dsp::getPdWaveNormalisationGain (10), 1.0f) << "no wave, no gain change";
    EXPECT_EQ (quarlow::dsp::getPdWaveNormalisationGain (-1), 1.0f);
}

// Each gained wave at full amount, measured on a grid finer than the one the gains were
// computed on, has the RMS of the saw at full amount.
TEST (PdWave, NormalisationGainsBringEveryWaveToTheSawLevel)
{
    constexpr int points = 48000;
    auto rmsOf = [] (int wave, float gain)
    {
        double sum = 0.0;
        for (int i = 0; i < points; ++i)
        {
            const double v = evaluatePdWave (wave, static_cast<float> (i) / points, 1.0f, kPdResonanceRatio) * gain;
            sum += v * v;
        }
        return std::sqrt (sum / points);
    };

    const double reference = rmsOf (0, 1.0f);
    EXPECT_NEAR (reference, std::sqrt (0.5), 0.002);
    for (int wave = 0; wave < 10; ++wave)
        EXPECT_NEAR (rmsOf (wave, getPdWaveNormalisationGains()[wave]) / reference, 1.0, 0.01) << "wave " << wave;
}
} // namespace
