#include "BlockFormCheck.h"
#include "DriveFxMeasurement.h"
#include "dsp/drive/CharacterStage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
namespace qd = quarlow::dsp;
using quarlow::test::drivefx::pi;

struct StageShape
{
    float k;
    float bias;
};

// The three stage pairs at a character amount c: (1.4c, 0.28c), (0.9c, 0.22c), (0.55c, 0.16c).
StageShape stageAt (int stage, float c)
{
    switch (stage)
    {
        case 1: return { 1.4f * c, 0.28f * c };
        case 2: return { 0.9f * c, 0.22f * c };
        default: return { 0.55f * c, 0.16f * c };
    }
}

long double exactCurve (StageShape s, long double x)
{
    const long double k = s.k, b = s.bias;
    const long double c = std::cosh (k * b);
    return (std::tanh (k * (x + b)) - std::tanh (k * b)) * c * c / k;
}

// The curve averaged over [x1, x], by Simpson's rule (the curve is smooth, so this is exact to
// far below float precision).
long double averagedCurve (StageShape s, long double x1, long double x)
{
    constexpr int intervals = 32;
    const long double h = (x - x1) / intervals;
    long double sum = exactCurve (s, x1) + exactCurve (s, x);
    for (int i = 1; i < intervals; ++i)
        sum += exactCurve (s, x1 + i * h) * (i % 2 == 1 ? 4.0L : 2.0L);
    return sum * h / 3.0L / (x - x1);
}
} // namespace

TEST (CharacterStage, SetupEnablesAboveTheThresholdAndFloorsItsInputs)
{
    struct Row
    {
        float k, bias;
        bool enabled;
    };
    const Row rows[] = {
        { 0.0f, 0.0f, false }, { 1.0e-4f, 0.5f, false }, { 2.0e-4f, 0.0f, true }, { 1.4f, 0.28f, true },
        { -1.0f, 0.3f, false }, { std::nanf (""), 0.3f, false }, { 0.5f, -0.3f, true },
    };
    for (const auto& row : rows)
    {
        qd::CharacterStage stage;
        EXPECT_EQ (stage.setup (row.k, row.bias), row.enabled) << row.k;
        EXPECT_EQ (stage.isEnabled(), row.enabled);
        EXPECT_GE (stage.getDrive(), 0.0f);
        EXPECT_GE (stage.getBias(), 0.0f);
    }

    qd::CharacterStage stage;
    stage.setup (0.0f, 0.0f); // character 0 switches every stage off: the input passes untouched
    for (float x : { 0.3f, -1.7f, 1.0e-7f })
        EXPECT_EQ (stage.process (x), x);
}

TEST (CharacterStage, HeldInputsFollowTheCurveAtEveryAmount)
{
    for (float amount : { 1.0f, 0.3f, 0.01f, 0.001f, 0.0003f })
        for (int stageNumber : { 1, 2, 3 })
            for (float x : { -1.2f, -0.5f, -0.01f, 0.0f, 0.02f, 0.5f, 0.95f })
            {
                const auto shape = stageAt (stageNumber, amount);
                qd::CharacterStage stage;
                if (! stage.setup (shape.k, shape.bias))
                    continue;
                stage.process (x);
                const double expected = (double) exactCurve (shape, x);
                EXPECT_NEAR (stage.process (x), expected, 1.0e-7 + 1.0e-6 * std::abs (expected))
                    << "amount " << amount << " stage " << stageNumber << " x " << x;
            }
}

TEST (CharacterStage, ZeroStaysZeroWithUnitSlopeAndTheBiasBendsOneSideMore)
{
    qd::CharacterStage stage;
    ASSERT_TRUE (stage.setup (1.4f, 0.28f)); // stage 1 at amount 1
    EXPECT_EQ (stage.process (0.0f), 0.0f);
    EXPECT_EQ (stage.process (0.0f), 0.0f);

    stage.process (1.0e-4f);
    EXPECT_NEAR (stage.process (1.0e-4f) / 1.0e-4f, 1.0, 1.0e-3);

    stage.process (0.8f);
    const float up = stage.process (0.8f);
    stage.process (-0.8f);
    const float down = stage.process (-0.8f);
    EXPECT_LT (up, 0.8f);
    EXPECT_GT (std::abs (up - std::abs (down)), 0.01f) << "the bias makes the curve asymmetric";
}

// Between differing inputs the stage outputs the curve's average over the step. At small
// amounts the output gain is about 1/k, so any rounding in the antiderivative is multiplied
// up; a float log-cosh misses by 0.4 at amount 0.01 and by hundreds at 0.0003.
TEST (CharacterStage, SteppedInputsGiveTheExactAverageEvenAtSmallAmounts)
{
    for (float amount : { 1.0f, 0.1f, 0.01f, 0.001f, 0.0003f })
        for (int stageNumber : { 1, 2, 3 })
            for (double frequency : { 200.0, 3000.0 })
            {
                const auto shape = stageAt (stageNumber, amount);
                qd::CharacterStage stage;
                if (! stage.setup (shape.k, shape.bias))
                    continue;

                float x1 = 0.0f;
                double worst = 0.0;
                for (int n = 0; n < 4800; ++n)
                {
                    const float x = static_cast<float> (0.5 * std::sin (2.0 * pi * frequency * n / 96000.0));
                    const long double expected = std::abs ((long double) x - x1) < 0.001L ? exactCurve (shape, x)
                                                                                           : averagedCurve (shape, x1, x);
                    worst = std::max (worst, std::abs (stage.process (x) - (double) expected));
                    x1 = x;
                }
                EXPECT_LT (worst, 2.0e-6) << "amount " << amount << " stage " << stageNumber << " at " << frequency << " Hz";
            }
}

TEST (CharacterStage, ResetForgetsTheLastInput)
{
    qd::CharacterStage stage;
    stage.setup (1.4f, 0.28f);
    stage.process (0.9f);
    stage.reset();
    EXPECT_NEAR (stage.process (0.5f), (double) averagedCurve ({ 1.4f, 0.28f }, 0.0L, 0.5L), 1.0e-6);
}

// The voice runs its last stage over a chunk at a time, setting it up again between chunks.
// Held stretches take the direct curve, moving ones the divided difference with its cached end.
TEST (CharacterStage, ABlockGivesWhatItsSamplesGiveOneByOne)
{
    struct Row
    {
        const char* name;
        float amount; // the character amount of the voice's last stage
        bool moving;  // set up again with another amount between blocks, now and then to off
        float reach = 1.5f; // the inputs' largest magnitude; far out, log cosh leaves its table
    };
    const Row rows[] = {
        { "off", 0.0f, false },
        { "typical", 0.35f, false },
        { "faint", 0.002f, false },
        { "full", 1.0f, false },
        { "moving", 0.5f, true },
        { "beyond the table", 1.0f, false, 60.0f },
    };
    for (const auto& row : rows)
    {
        std::vector<float> input;
        unsigned seed = 17u;
        for (int n = 0; n < quarlow::test::blockform::totalOfBlocks() + 500; ++n)
        {
            const bool held = (n / 5) % 3 == 0; // steps below the curve's threshold, now and then
            const float x = held && ! input.empty() ? input.back() + 0.0002f : row.reach * quarlow::test::drivefx::noiseSample (seed);
            input.push_back (x);
        }
        qd::CharacterStage stage;
        const auto shape = stageAt (3, row.amount);
        stage.setup (shape.k, shape.bias);
        const auto move = [&row] (qd::CharacterStage& unit, int block)
        {
            if (! row.moving)
                return;
            const float amount = block % 4 == 2 ? 0.0f : row.amount * (1.0f + 0.1f * static_cast<float> (block));
            const auto s = stageAt (3, amount);
            unit.setup (s.k, s.bias);
        };
        const auto sameState = [] (const qd::CharacterStage& a, const qd::CharacterStage& b) { return a.hasSameStateAs (b); };
        quarlow::test::blockform::expectBlocksMatchSamples (stage, input, move, sameState, row.name);
    }
}
