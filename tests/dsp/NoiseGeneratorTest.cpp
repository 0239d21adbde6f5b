/*
 * Checks the generator through its sample output and, where the output alone would not show
 * enough, by reading or writing its state fields directly. Most tests get a ready instance from
 * preparedNoise, which prepares with a fixed seed and then picks the colour, so every run sees the
 * same sequence. The long renders check slope, level and bounds, while the short ones pin exact
 * values, silence and what a reset keeps.
 */
#include "dsp/oscillators/NoiseGenerator.h"

#include "GeneratorMeasurements.h"
#include "support/AllocationGuard.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using quarlow::dsp::NoiseGenerator;
using namespace quarlow::test;

constexpr double kHostRate = 48000.0;
constexpr std::uint32_t kLeftSeed = 0xa1b2c3d4u, kRightSeed = 0xd4c3b2a1u;

// The colour is a plain int so that a test can also pass values outside the three colours, such as
// 3 or -1.
NoiseGenerator preparedNoise (int colour, std::uint32_t seed = kLeftSeed)
{
    NoiseGenerator noise;
    noise.prepare (kHostRate, seed);
    noise.setColour (colour);
    return noise;
}

TEST (NoiseGenerator, FirstWhiteValuesAfterPrepare)
{
    auto left = preparedNoise (NoiseGenerator::white, kLeftSeed);
    auto right = preparedNoise (NoiseGenerator::white, kRightSeed);
    EXPECT_NEAR (left.nextSample(), -0.4936570f, 1.0e-6f);
    EXPECT_NEAR (right.nextSample(), -0.1215898f, 1.0e-6f);
}

TEST (NoiseGenerator, ColoursHaveTheirSpectralSlopes)
{
    struct Case { int colour; double slopeDbPerOctave, tolerance; };
    const Case cases[] = {
        { NoiseGenerator::white, 0.0, 0.3 },
        { NoiseGenerator::pink, -3.0, 0.4 },
        { NoiseGenerator::brown, -6.0, 0.6 }, // above its 16 Hz corner
    };
    for (const auto& c : cases)
    {
        auto noise = preparedNoise (c.colour);
        // 2^21 samples are about 44 seconds at 48 kHz, enough averaging for the tight slope
        // tolerances.
        const auto x = renderSamples (size_t { 1 } << 21, [&] { return noise.nextSample(); });
        EXPECT_NEAR (noiseSlopeDbPerOctave (x, kHostRate, 125.0, 7), c.slopeDbPerOctave, c.tolerance) << "colour " << c.colour;
    }
}

TEST (NoiseGenerator, WhiteIsUniformInItsRange)
{
    auto noise = preparedNoise (NoiseGenerator::white);
    const auto x = renderSamples (1 << 20, [&] { return noise.nextSample(); });
    // A uniform distribution over [-1, 1) has a variance of 1/3, hence an rms of about 0.577.
    EXPECT_NEAR (rms (x), 1.0 / std::sqrt (3.0), 2.0e-3);
    for (float v : x)
        ASSERT_TRUE (v >= -1.0f && v < 1.0f);
}

TEST (NoiseGenerator, UnknownColourAndZeroStateAreSilent)
{
    auto unknown = preparedNoise (3);
    auto negative = preparedNoise (-1);
    // A valid colour with seed 0: the silence here comes from the zero state, not from the colour.
    auto zero = preparedNoise (NoiseGenerator::pink, 0u);
    for (int i = 0; i < 1000; ++i)
    {
        ASSERT_EQ (unknown.nextSample(), 0.0f);
        ASSERT_EQ (negative.nextSample(), 0.0f);
        ASSERT_EQ (zero.nextSample(), 0.0f);
    }
}

TEST (NoiseGenerator, PrepareSetsBrownLeakFromTheHostRate)
{
    struct Case { double rate; float coefficient; };
    // The coefficient is 2 pi 16 / rate, limited to 1: 100.53 / 48000 gives 0.0020944, while
    // 100.53 / 50 would be 2.01 and is held at 1. A rate of 0 gives 1 as well.
    for (const auto& c : { Case { 48000.0, 0.0020944f }, Case { 44100.0, 0.0022796f }, Case { 0.0, 1.0f }, Case { 50.0, 1.0f } })
    {
        NoiseGenerator noise;
        noise.prepare (c.rate, kLeftSeed);
        EXPECT_NEAR (noise.brownCoefficient, c.coefficient, 1.0e-6f) << c.rate;
    }
}

TEST (NoiseGenerator, ResetClearsColourFiltersButNotTheSequence)
{
    auto noise = preparedNoise (NoiseGenerator::pink);
    for (int i = 0; i < 1000; ++i)
        noise.nextSample();
    const auto stateBefore = noise.state;
    noise.setColour (NoiseGenerator::brown);
    // One brown step, so that reset has both colours' filters to clear; it also moves the sequence
    // past stateBefore.
    noise.nextSample();
    noise.reset();
    for (float b : noise.pinkState)
        EXPECT_EQ (b, 0.0f);
    EXPECT_EQ (noise.brownState, 0.0f);
    EXPECT_NE (noise.state, stateBefore);
    // A reset that seeded the generator again would fail here.
    EXPECT_NE (noise.state, kLeftSeed);
}

// Thirty seconds of every colour at the host rate and (as the pre-filter share is) stepped
// at twice that: finite, normal, inside [-1, 1].
TEST (NoiseGenerator, ThirtySecondsStayFiniteNormalAndBounded)
{
    for (int colour : { 0, 1, 2 })
    {
        auto noise = preparedNoise (colour);
        float peak = 0.0f;
        // 1,440,000 samples at the host rate plus 2,880,000 at twice that, run as one unbroken
        // sequence.
        for (int i = 0; i < 30 * 3 * 48000; ++i)
        {
            const float v = noise.nextSample();
            ASSERT_TRUE (isCleanSample (v) || v == 0.0f) << colour << " " << i;
            peak = std::max (peak, std::abs (v));
        }
        EXPECT_LE (peak, 1.0f) << "colour " << colour;
        // Without a lower limit, a silent generator would pass the bound above.
        EXPECT_GT (peak, 0.5f) << "colour " << colour;
    }
}

TEST (NoiseGenerator, BrownHoldsAtItsLimits)
{
    auto noise = preparedNoise (NoiseGenerator::brown);
    noise.brownState = 0.999f;
    noise.brownCoefficient = 1.0f; // s follows w, plus 0.02 w
    for (int i = 0; i < 100000; ++i)
        ASSERT_LE (std::abs (noise.nextSample()), 1.0f);
}

TEST (NoiseGenerator, NextSampleAllocatesNothing)
{
    auto noise = preparedNoise (NoiseGenerator::pink);
    // Starts counting only after prepare, which is free to allocate.
    AllocationGuard guard;
    float sink = 0.0f;
    for (int i = 0; i < 30000; ++i)
    {
        if (i == 10000)
            noise.setColour (NoiseGenerator::brown);
        sink += noise.nextSample();
    }
    noise.reset();
    EXPECT_EQ (guard.allocations(), 0u);
    EXPECT_TRUE (std::isfinite (sink));
}
} // namespace
