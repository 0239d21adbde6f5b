#include "dsp/modulation/Lfo.h"
#include "dsp/modulation/LfoSyncDivisions.h"
#include "support/AllocationGuard.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

using quarlow::dsp::Lfo;
using quarlow::dsp::LfoShape;
using quarlow::dsp::lfoSyncDivisions;

namespace
{
constexpr int sine = 0, triangle = 1, square = 2, sampleAndHold = 3;
constexpr int freeRunning = 0, synced = 1; // "lfo1Sync" choices

Lfo makeLfo (double sampleRate, float rate = 1.0f, float knob = 0.0f, float degrees = 0.0f, int shape = sine, int sync = freeRunning)
{
    Lfo lfo;
    lfo.prepare (sampleRate);
    lfo.update (rate, knob, degrees, shape, sync);
    return lfo;
}

float knobForDivision (std::size_t index) { return static_cast<float> (index) / 9.0f; }

// Runs the LFO and returns the largest distance, in samples, between the sample at which
// each of `cycles` wraps happened and the exact k x period.
double largestWrapError (Lfo& lfo, double periodSamples, int cycles)
{
    double worst = 0.0;
    double previous = lfo.getPhase();
    int wraps = 0;
    for (long n = 1; wraps < cycles; ++n)
    {
        lfo.process();
        if (lfo.getPhase() < previous)
        {
            ++wraps;
            worst = std::max (worst, std::abs (static_cast<double> (n) - wraps * periodSamples));
        }
        previous = lfo.getPhase();
    }
    return worst;
}
} // namespace

// Every division at several tempi and both rates: each of half a minute's cycles wraps
// within one sample of its exact position, so the LFO stays locked to the beat.
TEST (Lfo, SyncedDivisionsAreExactInSamples)
{
    for (double sampleRate : { 44100.0, 96000.0 })
        for (float bpm : { 120.0f, 137.0f, 87.5f })
            for (std::size_t i = 0; i < lfoSyncDivisions.size(); ++i)
            {
                auto lfo = makeLfo (sampleRate, 1.0f, knobForDivision (i), 0.0f, sine, synced);
                lfo.setTempo (bpm);
                lfo.updateSyncedIncrement();
                const double period = static_cast<double> (lfoSyncDivisions[i].beats) * 60.0 / bpm * sampleRate;
                const int cycles = std::max (1, static_cast<int> (30.0 * sampleRate / period));
                EXPECT_LE (largestWrapError (lfo, period, cycles), 1.0)
                    << lfoSyncDivisions[i].label << " at " << bpm << " BPM, " << sampleRate << " Hz";
            }
}

TEST (Lfo, FreeRatesAreExactInSamplesDownToTheSlowest)
{
    for (double sampleRate : { 44100.0, 96000.0 })
        for (float hz : { 0.05f, 0.37f, 7.0f, 200.0f })
        {
            auto lfo = makeLfo (sampleRate, hz);
            const double period = sampleRate / static_cast<double> (hz);
            const int cycles = std::max (1, static_cast<int> (20.0 * sampleRate / period));
            EXPECT_LE (largestWrapError (lfo, period, cycles), 1.0) << hz << " Hz at " << sampleRate;
        }

    // The slowest rate still moves: 0.001 Hz covers a hundredth of a cycle in ten seconds.
    auto slowest = makeLfo (96000.0, 0.001f);
    for (int n = 0; n < 960000; ++n)
        slowest.process();
    EXPECT_NEAR (slowest.getPhase(), 0.01, 1.0e-9);
}

TEST (Lfo, RateIsClampedAndTempoDefaultsTo120)
{
    struct Row
    {
        float requested, expected;
    };
    for (const auto& row : { Row { 500.0f, 200.0f }, Row { 0.0f, 0.001f }, Row { -3.0f, 0.001f }, Row { 2.5f, 2.5f } })
    {
        auto lfo = makeLfo (48000.0, row.requested);
        EXPECT_FLOAT_EQ (lfo.getRate(), row.expected);
        EXPECT_DOUBLE_EQ (lfo.getIncrement(), static_cast<double> (row.expected) / 48000.0);
    }

    // A non-finite rate keeps the last one instead of stalling the phase for good.
    auto lfo = makeLfo (48000.0, 3.0f);
    lfo.update (std::numeric_limits<float>::quiet_NaN(), 0.0f, 0.0f, sine, freeRunning);
    EXPECT_FLOAT_EQ (lfo.getRate(), 3.0f);

    for (float bpm : { 0.0f, -20.0f, std::numeric_limits<float>::quiet_NaN() })
    {
        lfo.setTempo (bpm);
        EXPECT_EQ (lfo.getTempo(), 120.0f);
    }
    lfo.setTempo (140.0f);
    EXPECT_EQ (lfo.getTempo(), 140.0f);
}

// The rate knob's own position picks the division: 0 gives 1/1, 1 gives 1/32, and 0.5 (4.5
// steps) rounds up to 1/8. At 120 BPM that is 0.5 Hz and 16 Hz. Rate modulation is ignored.
TEST (Lfo, KnobPositionPicksTheDivision)
{
    struct Row
    {
        float knob;
        int index;
    };
    const Row rows[] { { 0.0f, 0 }, { 0.5f / 9.0f, 1 }, { 0.49f, 4 }, { 0.5f, 5 }, { 1.0f, 9 }, { 1.7f, 9 }, { -0.2f, 0 } };
    for (const auto& row : rows)
        EXPECT_EQ (Lfo::divisionIndexForKnob (row.knob), row.index) << row.knob;
    EXPECT_EQ (Lfo::divisionIndexForKnob (std::numeric_limits<float>::quiet_NaN()), 0);

    auto slowest = makeLfo (48000.0, 150.0f, 0.0f, 0.0f, sine, synced);
    EXPECT_DOUBLE_EQ (slowest.getIncrement() * 48000.0, 0.5);
    auto fastest = makeLfo (48000.0, 0.01f, 1.0f, 0.0f, sine, synced);
    EXPECT_DOUBLE_EQ (fastest.getIncrement() * 48000.0, 16.0);
    EXPECT_STREQ (lfoSyncDivisions[5].label, "1/8");
}

TEST (Lfo, ShapesAtChosenPhases)
{
    struct Row
    {
        int shape;
        float degrees;
        float expected;
    };
    const Row rows[] {
        { sine, 0.0f, 0.0f },       { sine, 30.0f, 0.5f },       { sine, 90.0f, 1.0f },      { sine, 180.0f, 0.0f },
        { sine, 270.0f, -1.0f },    { sine, -90.0f, -1.0f },     { sine, 450.0f, 1.0f },
        { triangle, 0.0f, -1.0f },  { triangle, 45.0f, -0.5f },  { triangle, 90.0f, 0.0f },  { triangle, 180.0f, 1.0f },
        { triangle, 270.0f, 0.0f }, { triangle, 315.0f, -0.5f },
        { square, 0.0f, 1.0f },     { square, 179.0f, 1.0f },    { square, 181.0f, -1.0f },  { square, 359.0f, -1.0f },
    };

    for (const auto& row : rows)
    {
        auto lfo = makeLfo (48000.0, 1.0f, 0.0f, row.degrees, row.shape);
        lfo.reset();
        EXPECT_NEAR (lfo.process(), row.expected, 1.0e-5f) << "shape " << row.shape << " at " << row.degrees << " degrees";
    }

    // The running phase, not only the offset: a quarter second into a 1 Hz sine is its peak.
    auto lfo = makeLfo (48000.0, 1.0f);
    for (int n = 0; n < 12000; ++n)
        lfo.process();
    EXPECT_NEAR (lfo.process(), 1.0f, 1.0e-6f);
}

// Switching to sample-and-hold draws at once, and so does every switch back; the value then
// holds for a whole cycle and changes at each wrap. The sequence restarts at prepare.
TEST (Lfo, SampleAndHoldDrawsOnSwitchAndOnEveryCycle)
{
    juce::Random expected (0x10f010f);
    auto draw = [&expected] { return 2.0f * expected.nextFloat() - 1.0f; };

    auto lfo = makeLfo (48000.0, 93.75f); // 512-sample cycles, exact in binary
    EXPECT_EQ (lfo.getSampleAndHoldValue(), 0.0f);

    lfo.update (93.75f, 0.0f, 0.0f, sampleAndHold, freeRunning);
    const float first = draw();
    EXPECT_EQ (lfo.getSampleAndHoldValue(), first);
    lfo.update (93.75f, 0.0f, 0.0f, sampleAndHold, freeRunning); // no switch: no draw
    EXPECT_EQ (lfo.getSampleAndHoldValue(), first);

    lfo.update (93.75f, 0.0f, 0.0f, sine, freeRunning);
    lfo.update (93.75f, 0.0f, 0.0f, sampleAndHold, freeRunning);
    const float second = draw();
    EXPECT_EQ (lfo.getSampleAndHoldValue(), second);
    EXPECT_NE (first, second);

    for (int n = 0; n < 512; ++n) // the last of these wraps
        ASSERT_EQ (lfo.process(), second) << n;
    const float third = draw();
    for (int n = 0; n < 511; ++n) // stopping short of the next wrap
        ASSERT_EQ (lfo.process(), third) << n;

    // Restart draws for sample-and-hold; prepare reseeds, so the sequence repeats.
    lfo.reset();
    EXPECT_EQ (lfo.getPhase(), 0.0);
    EXPECT_EQ (lfo.getSampleAndHoldValue(), draw());

    lfo.prepare (48000.0);
    EXPECT_EQ (lfo.getSampleAndHoldValue(), 0.0f);
    lfo.reset();
    juce::Random again (0x10f010f);
    EXPECT_EQ (lfo.getSampleAndHoldValue(), 2.0f * again.nextFloat() - 1.0f);
}

TEST (Lfo, ResetRestartsThePhase)
{
    auto lfo = makeLfo (48000.0, 3.0f, 0.0f, 0.0f, triangle);
    for (int n = 0; n < 5000; ++n)
        lfo.process();
    lfo.reset();
    EXPECT_EQ (lfo.getPhase(), 0.0);
    EXPECT_EQ (lfo.getSampleAndHoldValue(), 0.0f);
    EXPECT_FLOAT_EQ (lfo.process(), -1.0f);
}

TEST (Lfo, UpdatingAndRunningAllocateNothing)
{
    auto lfo = makeLfo (48000.0);
    quarlow::test::AllocationGuard guard;
    for (int n = 0; n < 20000; ++n)
    {
        lfo.setTempo (120.0f + static_cast<float> (n % 10));
        lfo.update (0.5f + static_cast<float> (n % 50), static_cast<float> (n % 10) / 9.0f, 15.0f, n / 5000, n % 2);
        lfo.updateSyncedIncrement();
        lfo.process();
    }
    lfo.reset();
    EXPECT_EQ (guard.allocations(), 0u);
}
