/*
 * Checks the high-pass filter's coefficient, its frequency response, its decay to exact zero and
 * the clearing of its state, reading the fields directly where the output would hide an error. It
 * then holds the block form, Run, against process sample by sample. A Run is built from a filter
 * that canRun accepts, steps through a block and writes its end state back with storeTo, so the
 * next block can carry on from there.
 */
#include "dsp/filter/OnePoleHighPass.h"

#include "GeneratorMeasurements.h"
#include "support/AllocationGuard.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace
{
using quarlow::dsp::OnePoleHighPass;
using namespace quarlow::test;

TEST (OnePoleHighPass, CoefficientFollowsCutoffAndRateWithinLimits)
{
    struct Case { double rate; float cutoff, expectedCutoff, expectedCoefficient; };
    // The coefficient is exp(-2 pi cutoff / rate), about 0.99738 for 20 Hz at 48 kHz. A cutoff
    // below zero is held at 0, where exp(0) gives 1. Without a valid rate the cutoff still has a
    // ceiling of 20000 Hz, but the coefficient is 0.
    const Case cases[] = {
        { 48000.0, 20.0f, 20.0f, static_cast<float> (std::exp (-2.0 * M_PI * 20.0 / 48000.0)) },
        { 96000.0, 20.0f, 20.0f, static_cast<float> (std::exp (-2.0 * M_PI * 20.0 / 96000.0)) },
        { 96000.0, 15.0f, 15.0f, static_cast<float> (std::exp (-2.0 * M_PI * 15.0 / 96000.0)) },
        { 48000.0, 30000.0f, 21600.0f, static_cast<float> (std::exp (-2.0 * M_PI * 0.45)) }, // 0.45 of the rate
        { 48000.0, -5.0f, 0.0f, 1.0f },
        { 0.0, 30000.0f, 20000.0f, 0.0f }, // no valid rate: silent
        { -1.0, 100.0f, 100.0f, 0.0f },
    };
    for (const auto& c : cases)
    {
        OnePoleHighPass hp;
        hp.prepare (c.rate, c.cutoff);
        EXPECT_FLOAT_EQ (hp.cutoff, c.expectedCutoff) << c.rate << " / " << c.cutoff;
        EXPECT_NEAR (hp.coefficient, c.expectedCoefficient, 1.0e-6f) << c.rate << " / " << c.cutoff;
    }
}

// The render pushes the noise cutoff every sample: the filter must keep filtering (its state
// carries over), so a constant input still decays to nothing.
TEST (OnePoleHighPass, BlocksDcWhileTheCutoffIsPushedEverySample)
{
    OnePoleHighPass hp;
    hp.prepare (48000.0, 20.0f);
    float y = 0.0f;
    for (int i = 0; i < 48000; ++i)
    {
        // Consecutive values of i % 7 differ, so each call brings a cutoff unlike the one before
        // and none can pass as unchanged.
        hp.setCutoff (20.0f + 0.001f * static_cast<float> (i % 7));
        y = hp.process (0.5f);
    }
    EXPECT_LT (std::abs (y), 1.0e-3f);
}

TEST (OnePoleHighPass, PassesTheBandAboveItsCutoff)
{
    struct Case { double hz; double expectedGainDb, tolerance; };
    // The expected gains are those of a first-order slope: -3 dB at the cutoff and, a decade below
    // it, 0.1 / sqrt(1.01), or about -20 dB.
    for (const auto& c : { Case { 1000.0, 0.0, 0.05 }, Case { 5000.0, 0.0, 0.05 }, Case { 20.0, -3.0, 0.3 }, Case { 2.0, -20.0, 0.5 } })
    {
        OnePoleHighPass hp;
        hp.prepare (48000.0, 20.0f);
        double inSum = 0.0, outSum = 0.0;
        for (int i = 0; i < 10 * 48000; ++i)
        {
            const auto x = static_cast<float> (std::sin (2.0 * M_PI * c.hz * i / 48000.0));
            const float y = hp.process (x);
            // The first five seconds let the starting transient die away; the other five hold
            // whole cycles of every test tone, ten of them at 2 Hz.
            if (i >= 5 * 48000)
            {
                inSum += static_cast<double> (x) * x;
                outSum += static_cast<double> (y) * y;
            }
        }
        EXPECT_NEAR (decibels (outSum / inSum), c.expectedGainDb, c.tolerance) << c.hz << " Hz";
    }
}

TEST (OnePoleHighPass, DecaysIntoTrueSilenceWithoutDenormals)
{
    OnePoleHighPass hp;
    // A low cutoff at a high rate puts the coefficient near 0.99935, a slow decay. Left to itself
    // it would reach the subnormal range in under two seconds and stall there, since a small
    // enough subnormal times 0.99935 rounds back to itself.
    hp.prepare (96000.0, 10.0f);
    for (int i = 0; i < 1000; ++i)
        hp.process (i % 2 == 0 ? 1.0f : 0.3f);

    for (int i = 0; i < 30 * 96000; ++i)
    {
        const float y = hp.process (0.0f);
        ASSERT_TRUE (std::isfinite (y) && std::fpclassify (y) != FP_SUBNORMAL) << i;
        // The stored state is checked as well as the output, because it feeds the next sample.
        ASSERT_TRUE (std::fpclassify (hp.y1) != FP_SUBNORMAL) << i;
    }
    EXPECT_EQ (hp.y1, 0.0f);
}

TEST (OnePoleHighPass, PrepareAndResetClearTheState)
{
    OnePoleHighPass hp;
    EXPECT_FLOAT_EQ (hp.coefficient, 0.995f);
    hp.prepare (48000.0, 10.0f);
    hp.process (1.0f);
    hp.reset();
    EXPECT_EQ (hp.x1, 0.0f);
    EXPECT_EQ (hp.y1, 0.0f);
    // Puts something back into the state, so that the zeros below are the work of prepare and not
    // left over from reset.
    hp.process (1.0f);
    hp.prepare (96000.0, 15.0f);
    EXPECT_EQ (hp.x1, 0.0f);
    EXPECT_EQ (hp.y1, 0.0f);

    hp.setCutoff (40.0f);
    hp.process (1.0f);
    hp.prepare (48000.0); // keeps its cutoff, recomputed for the new rate
    EXPECT_FLOAT_EQ (hp.cutoff, 40.0f);
    EXPECT_NEAR (hp.coefficient, std::exp (-2.0 * M_PI * 40.0 / 48000.0), 1.0e-6);
    EXPECT_EQ (hp.y1, 0.0f);
}

// The run over a loop gives process's outputs and end state to the bit, through the clearing of
// tiny values too, block after block, and refuses a last output process cannot leave.
TEST (OnePoleHighPass, RunGivesProcessToTheBit)
{
    struct Case
    {
        const char* name;
        double rate;
        float cutoff;
        // Takes the sample index counted over the whole run, so a signal carries on across block
        // borders.
        float (*input) (int n);
    };
    const Case cases[] = {
        { "a tone, then silence decaying through the cleared range", 96000.0, 10.0f,
          [] (int n) { return n < 300 ? 0.5f * static_cast<float> (std::sin (0.05 * n)) : 0.0f; } },
        { "steps about the clearing threshold, a fast decay", 48000.0, 5300.0f,
          [] (int n) { return static_cast<float> ((n * 7) % 5 - 2) * 1.5e-15f; } },
        { "a small step decaying slowly through the clearing threshold", 48000.0, 5.0f, [] (int n) { return n < 10 ? 0.0f : -3.0e-15f; } },
        { "signed zeros", 48000.0, 30.0f, [] (int n) { return n % 3 == 0 ? -0.0f : (n % 3 == 1 ? 0.0f : (n < 20 ? 1.0e-3f : -0.0f)); } },
        { "a non-finite input", 48000.0, 30.0f,
          [] (int n) { return n == 50 ? std::numeric_limits<float>::infinity() : 0.1f * static_cast<float> (n % 4); } },
    };
    // Comparing bits tells -0 from 0, which == does not, and lets a NaN match itself after the
    // infinite input.
    const auto bits = [] (float v) { std::uint32_t u; std::memcpy (&u, &v, sizeof u); return u; };
    for (const auto& c : cases)
    {
        OnePoleHighPass plain, run;
        plain.prepare (c.rate, c.cutoff);
        run.prepare (c.rate, c.cutoff);
        // Uneven lengths put the block borders at varied places in the signal. The loop tests n
        // only between blocks, so the last block of 300 carries it from 2725 to 3025.
        const int lengths[] = { 1, 64, 7, 200, 33, 300 };
        for (int n = 0, block = 0; n < 3000; ++block)
        {
            const int length = lengths[block % 6];
            ASSERT_TRUE (OnePoleHighPass::Run::canRun (run)) << c.name << " at " << n;
            OnePoleHighPass::Run r (run);
            for (int i = 0; i < length; ++i, ++n)
            {
                const float x = c.input (n);
                const float expected = plain.process (x);
                ASSERT_EQ (bits (r.process (x)), bits (expected)) << c.name << " at " << n;
            }
            // Without this the next block would start from the state before this one.
            r.storeTo (run);
            ASSERT_EQ (bits (run.x1), bits (plain.x1)) << c.name << " at " << n;
            ASSERT_EQ (bits (run.y1), bits (plain.y1)) << c.name << " at " << n;
        }
    }

    OnePoleHighPass hp;
    // The values process cannot leave: tiny outputs are cleared to plain zero, so neither a
    // negative zero nor a remnant such as 1.0e-20 can be its last output. Positive zero is
    // accepted, as the first block after prepare shows.
    for (const float y1 : { -0.0f, 1.0e-20f, -3.0e-16f })
    {
        hp.y1 = y1;
        EXPECT_FALSE (OnePoleHighPass::Run::canRun (hp)) << y1;
    }
}

TEST (OnePoleHighPass, ProcessingAllocatesNothing)
{
    OnePoleHighPass hp;
    hp.prepare (48000.0, 20.0f);
    AllocationGuard guard;
    float sink = 0.0f;
    for (int i = 0; i < 10000; ++i)
    {
        // Sweeps the cutoff from 20 to 119 Hz, so that recomputing the coefficient is covered by
        // the allocation count too.
        hp.setCutoff (20.0f + static_cast<float> (i % 100));
        sink += hp.process (static_cast<float> (i % 17) * 0.01f);
    }
    hp.reset();
    EXPECT_EQ (guard.allocations(), 0u);
    EXPECT_TRUE (std::isfinite (sink));
}
} // namespace
