/*
 * Checks an equaliser made of a tilt and a notch, by its gain on sines, its exact output when
 * neutral or off, the limits of its controls and the agreement of its block and sample forms.
 * makeEq supplies a prepared, enabled unit for most tests, which then feed it sample by sample
 * through process. The filters carry state from one sample to the next, so tests that compare
 * outputs exactly take care of what each unit has heard before.
 */
#include "BlockFormCheck.h"
#include "DriveFxMeasurement.h"
#include "dsp/effects/PostEq.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
namespace qd = quarlow::dsp;
using quarlow::test::drivefx::sineGainDb;

// makeEq and the sine measurements must use the same rate, or the filters would act at other
// frequencies than the ones measured.
constexpr double rate = 48000.0;

qd::PostEq makeEq (float tilt, float notchHz, float notchDepth)
{
    qd::PostEq eq;
    eq.setTilt (tilt);
    eq.setNotchFrequency (notchHz);
    eq.setNotchDepth (notchDepth);
    eq.prepare (rate);
    eq.setEnabled (true);
    return eq;
}

// Starts from whatever state the unit is in and does not clear it, which is what lets a leftover
// from earlier input show up in the response.
std::vector<float> impulseResponse (qd::PostEq& eq, int length)
{
    std::vector<float> out;
    for (int n = 0; n < length; ++n)
        out.push_back (eq.process (n == 0 ? 1.0f : 0.0f));
    return out;
}
} // namespace

TEST (PostEq, TiltLiftsOneEndAndLowersTheOther)
{
    struct Row
    {
        float tilt;
        double frequency, expectedDb, toleranceDb;
    };
    // A tilt of 6 means +6 dB at the top and -6 dB at the bottom, with the crossing near 707 Hz,
    // the geometric mean of 200 and 2500. At those two frequencies a tilt of 12 has reached half
    // its gain, -6 and +6 dB.
    const Row rows[] = {
        { 6.0f, 10000.0, 6.0, 0.5 },  { 6.0f, 50.0, -6.0, 0.5 },     { -6.0f, 10000.0, -6.0, 0.5 },
        { -6.0f, 50.0, 6.0, 0.5 },    { 12.0f, 20.0, -12.0, 0.3 },   { 12.0f, 18000.0, 12.0, 0.3 },
        { 6.0f, 707.0, 0.0, 1.0 },    { 12.0f, 200.0, -6.0, 0.6 },   { 12.0f, 2500.0, 6.0, 0.6 },
    };
    for (const auto& row : rows)
    {
        auto eq = makeEq (row.tilt, 800.0f, 0.0f);
        EXPECT_NEAR (sineGainDb ([&] (float x) { return eq.process (x); }, row.frequency, rate), row.expectedDb, row.toleranceDb)
            << "tilt " << row.tilt << " at " << row.frequency << " Hz";
    }
}

TEST (PostEq, NotchCutsUpToEighteenDecibelsAtItsFrequencyOnly)
{
    struct Row
    {
        float notchHz, depth;
        double frequency, expectedDb, toleranceDb;
    };
    // Depth scales the cut in decibels: 1 gives -18 dB and 0.5 gives -9 dB. The 100 and 8000 Hz
    // rows hold the notch to its own neighbourhood, and the 900 Hz row, with its wide tolerance,
    // samples its slope.
    const Row rows[] = {
        { 800.0f, 1.0f, 800.0, -18.0, 0.05 }, { 800.0f, 0.5f, 800.0, -9.0, 0.05 }, { 3000.0f, 1.0f, 3000.0, -18.0, 0.05 },
        { 800.0f, 1.0f, 100.0, 0.0, 0.2 },    { 800.0f, 1.0f, 8000.0, 0.0, 0.2 },   { 12000.0f, 1.0f, 12000.0, -18.0, 0.05 },
        { 800.0f, 1.0f, 900.0, -10.0, 4.0 },
    };
    for (const auto& row : rows)
    {
        auto eq = makeEq (0.0f, row.notchHz, row.depth);
        EXPECT_NEAR (sineGainDb ([&] (float x) { return eq.process (x); }, row.frequency, rate), row.expectedDb, row.toleranceDb)
            << row.depth << " at " << row.notchHz << " Hz, measured at " << row.frequency;
    }
}

TEST (PostEq, NeutralOrDisabledSettingsLeaveTheSignalPathUntouched)
{
    struct Row
    {
        float tilt, depth;
        bool enabled;
    };
    // The second row is not quite zero but small enough to count as neutral; the third has strong
    // settings that being disabled must override. The comparison below is exact, so even a
    // rounding difference from a filter left running would fail.
    for (const auto& row : { Row { 0.0f, 0.0f, true }, Row { 0.005f, 0.0005f, true }, Row { 9.0f, 1.0f, false } })
    {
        auto eq = makeEq (row.tilt, 800.0f, row.depth);
        eq.setEnabled (row.enabled);
        unsigned seed = 5u;
        for (int n = 0; n < 4800; ++n)
        {
            const float x = quarlow::test::drivefx::noiseSample (seed);
            ASSERT_EQ (eq.process (x), x) << "tilt " << row.tilt << " depth " << row.depth;
        }
    }
}

TEST (PostEq, SwitchingOffAndOnStartsFromClearedStates)
{
    auto fresh = makeEq (6.0f, 800.0f, 1.0f);
    const auto expected = impulseResponse (fresh, 4000);

    auto eq = makeEq (6.0f, 800.0f, 1.0f);
    unsigned seed = 11u;
    // Fills the filter states with noise, so that a switch that failed to clear them would alter
    // the response below.
    for (int n = 0; n < 5000; ++n)
        eq.process (quarlow::test::drivefx::noiseSample (seed));
    eq.setEnabled (false);
    eq.setEnabled (true);
    EXPECT_EQ (impulseResponse (eq, 4000), expected);
}

TEST (PostEq, ControlsAreClampedAndMovesBelowTheirThresholdsIgnored)
{
    qd::PostEq eq;
    eq.prepare (0.0); // falls back to 44100 Hz
    eq.setTilt (20.0f);
    EXPECT_EQ (eq.getTilt(), 12.0f);
    // A move of 0.0005 is too small to be taken up, so the tilt still reads 12 and not 11.9995.
    eq.setTilt (12.0f - 0.0005f);
    EXPECT_EQ (eq.getTilt(), 12.0f);
    eq.setNotchFrequency (20.0f);
    EXPECT_EQ (eq.getNotchFrequency(), 50.0f);
    eq.setNotchFrequency (20000.0f);
    EXPECT_EQ (eq.getNotchFrequency(), 12000.0f);
    eq.setNotchFrequency (12000.005f);
    EXPECT_EQ (eq.getNotchFrequency(), 12000.0f);
    eq.setNotchDepth (2.0f);
    EXPECT_EQ (eq.getNotchDepth(), 1.0f);
    // A NaN must not end up in the stored depth, which still reads 1.
    eq.setNotchDepth (std::nanf (""));
    EXPECT_EQ (eq.getNotchDepth(), 1.0f);

    // The settings left by the calls above are in force here: tilt 12, notch at 12000 Hz, depth 1.
    // The expected gain is therefore the notch's -18 dB plus the tilt's +12 dB, or -6 dB.
    eq.setEnabled (true);
    EXPECT_NEAR (sineGainDb ([&] (float x) { return eq.process (x); }, 12000.0, 44100.0), -18.0 + 12.0, 0.6)
        << "the notch and the tilt both act at the fallback rate";
}

// The voice runs each equaliser over a chunk at a time, moving its settings between chunks only.
TEST (PostEq, ABlockGivesWhatItsSamplesGiveOneByOne)
{
    std::vector<float> input;
    unsigned seed = 13u;
    // The 40 zeros from sample 100 on put a stretch of silence inside the noise, where the output
    // comes from the filter states alone.
    for (int n = 0; n < quarlow::test::blockform::totalOfBlocks() + 2000; ++n)
        input.push_back (n >= 100 && n < 140 ? 0.0f : quarlow::test::drivefx::noiseSample (seed));

    struct Row
    {
        const char* name;
        float tilt, depth;
        bool enabled;
        bool moving;  // tilt and notch step between blocks, in and out of their neutral ranges
        bool toggled; // switched off and on again between blocks
    };
    const Row rows[] = {
        { "tilt and notch", 4.0f, 0.6f, true, false, false },
        { "tilt only", -7.0f, 0.0f, true, false, false },
        { "notch only", 0.0f, 1.0f, true, false, false },
        { "neutral", 0.0f, 0.0f, true, false, false },
        { "switched off", 9.0f, 1.0f, false, false, false },
        { "moving", 3.0f, 0.5f, true, true, false },
        { "switched off and on", 5.0f, 0.8f, true, false, true },
    };
    for (const auto& row : rows)
    {
        auto eq = makeEq (row.tilt, 800.0f, row.depth);
        eq.setEnabled (row.enabled);
        // In the moving row, block 1 has tilt 0 with the notch at 550 Hz, while block 2 has tilt 3
        // + 1 = 4 with depth 0 at 900 Hz, so each filter drops out while the other runs. In the
        // toggled row, block 1 is off and block 2 on again.
        const auto move = [&row] (qd::PostEq& unit, int block)
        {
            if (row.moving)
            {
                unit.setTilt (block % 4 == 1 ? 0.0f : row.tilt + 0.5f * static_cast<float> (block));
                unit.setNotchFrequency (200.0f + 350.0f * static_cast<float> (block));
                unit.setNotchDepth (block % 5 == 2 ? 0.0f : row.depth);
            }
            if (row.toggled)
                unit.setEnabled (block % 3 != 1);
        };
        // Compares the settings only; a difference in the filters' inner states has to show in the
        // output samples.
        const auto sameState = [] (const qd::PostEq& a, const qd::PostEq& b)
        {
            return a.isEnabled() == b.isEnabled() && a.getTilt() == b.getTilt() && a.getNotchFrequency() == b.getNotchFrequency()
                   && a.getNotchDepth() == b.getNotchDepth();
        };
        quarlow::test::blockform::expectBlocksMatchSamples (eq, input, move, sameState, row.name);
    }
}
