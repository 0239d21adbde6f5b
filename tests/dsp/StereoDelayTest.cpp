/*
 * Runs the delay of a master effects rig fully wet, so the output holds echoes alone, and checks
 * when they arrive, how loud they are and on which side. A test builds a rig, sets parameters,
 * then passes two buffers through runStereo, which replaces the input with the output. Order
 * matters: a time set before the first block is in place at once, while one set after it is
 * approached gradually. The expected positions are the time in seconds multiplied by the sample
 * rate, held within the delay's limits.
 */
#include "MasterFxTestRig.h"

#include <gtest/gtest.h>
#include <cmath>

using namespace quarlow::test::masterfx;

namespace
{
// Full mix keeps the dry input out of the buffers, so the first sample above a threshold is an
// echo. The time and feedback go in unclamped, which lets tests pass values beyond the range.
// Ping-pong is left as it was.
void wetOnlyDelay (MasterFxRig& rig, float timeMs, float feedback)
{
    rig.set ("delayEnable", 1.0f);
    rig.set ("delayTimeMs", timeMs);
    rig.set ("delayFeedback", feedback);
    rig.set ("delayTone", 20000.0f);
    rig.set ("delayMix", 1.0f);
}

// A short 1 kHz burst: well inside the feedback path's pass band, small enough for tanh to be linear.
std::vector<float> burst (MasterFxRig& rig, int length, float amplitude)
{
    // At 48 kHz the cut comes after 960 samples, which is 20 whole cycles. The buffer must be
    // longer than that, and the silence after it is where the echoes are measured.
    auto x = sine (length, 1000.0, rig.rate, amplitude);
    std::fill (x.begin() + rig.samples (0.02), x.end(), 0.0f);
    return x;
}
} // namespace

TEST (StereoDelay, EchoArrivesAfterTheSetTimeInSamples)
{
    struct Row
    {
        double rate;
        float timeMs;
        // The line holds the longest time, 1.5 s, whatever time is set, rounded up to a power of
        // two: 66150 samples at 44.1 kHz need 131072, 144000 at 96 kHz need 262144, and 750 at 500
        // Hz need 1024.
        std::size_t lineSize;
        int echoAt;
    };
    const Row rows[] = {
        { 44100.0, 250.0f, 131072, 11025 }, { 48000.0, 250.0f, 131072, 12000 }, { 96000.0, 250.0f, 262144, 24000 },
        { 44100.0, 1000.0f, 131072, 44100 }, { 48000.0, 1500.0f, 131072, 72000 }, { 96000.0, 1500.0f, 262144, 144000 },
        { 48000.0, 0.0f, 131072, 48 },       // shortest time is 1 ms
        { 48000.0, 3000.0f, 131072, 72000 }, // longest is 1.5 s
        { 500.0, 1.0f, 1024, 1 },            // never under one sample, or the read meets the write
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (testing::Message() << row.rate << " Hz, " << row.timeMs << " ms");
        MasterFxRig rig (row.rate);
        wetOnlyDelay (rig, row.timeMs, 0.0f);
        auto left = impulse (row.echoAt + 1000);
        auto right = impulse (row.echoAt + 1000);
        rig.runStereo (left, right);

        EXPECT_EQ (rig.chain.getDelay().getLineSize(), row.lineSize);
        EXPECT_EQ (firstAbove (left, 1.0e-6f), row.echoAt);
        EXPECT_EQ (firstAbove (right, 1.0e-6f), row.echoAt);
        // The full height of 1 in a single sample shows that a whole-sample delay is neither
        // spread over its neighbours nor scaled on the first pass.
        EXPECT_FLOAT_EQ (left[static_cast<std::size_t> (row.echoAt)], 1.0f);
    }
}

TEST (StereoDelay, TimeSetBeforeTheFirstBlockIsInPlaceAtOnce)
{
    // A sound loaded before playback starts must not glide in from the default time.
    MasterFxRig rig (48000.0);
    wetOnlyDelay (rig, 500.0f, 0.0f);
    auto left = impulse (30000), right = impulse (30000);
    rig.runStereo (left, right);
    EXPECT_EQ (firstAbove (left, 1.0e-6f), 24000);
    EXPECT_FLOAT_EQ (left[24000], 1.0f);
}

TEST (StereoDelay, KeepsItsTimeInMillisecondsAcrossRateChanges)
{
    struct Row
    {
        double firstRate, secondRate;
        float timeMs;
        // Counted at the second rate: 400 ms at 44.1 kHz is 17640 samples.
        int echoAt;
    };
    const Row rows[] = { { 44100.0, 96000.0, 250.0f, 24000 }, { 96000.0, 44100.0, 400.0f, 17640 }, { 48000.0, 44100.0, 1500.0f, 66150 } };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (testing::Message() << row.firstRate << " -> " << row.secondRate);
        MasterFxRig rig (row.firstRate);
        wetOnlyDelay (rig, row.timeMs, 0.0f);
        // A silent block puts the delay to work at the first rate, so the later prepare has an old
        // length to replace.
        std::vector<float> l (512), r (512);
        rig.runStereo (l, r);

        // No parameter is set again here. A length kept in samples would put the first row's echo
        // at 11025 instead of 24000.
        rig.prepare (row.secondRate);
        auto left = impulse (row.echoAt + 1000), right = impulse (row.echoAt + 1000);
        rig.runStereo (left, right);
        EXPECT_EQ (firstAbove (left, 1.0e-6f), row.echoAt);
    }
}

TEST (StereoDelay, TimeJumpGlidesWithA30MillisecondTimeConstant)
{
    MasterFxRig rig (48000.0, 48); // 1 ms blocks to sample the trajectory
    wetOnlyDelay (rig, 250.0f, 0.0f);
    std::vector<float> l (48), r (48);
    rig.runStereo (l, r);
    // The jump must start from a settled 12000 samples, since the fractions below are measured
    // against that distance.
    ASSERT_FLOAT_EQ (rig.chain.getDelay().getCurrentDelaySamples(), 12000.0f);

    rig.set ("delayTimeMs", 500.0f);
    struct Row
    {
        int afterMs;
        double remaining;
    };
    // The part of the jump still to go after t ms is exp (-t / 30). At 30 ms it is 0.368, so the
    // delay stands near 24000 - 0.368 * 12000 = 19585 samples.
    const Row rows[] = { { 1, std::exp (-1.0 / 30.0) }, { 10, std::exp (-10.0 / 30.0) }, { 30, std::exp (-1.0) }, { 90, std::exp (-3.0) } };
    // Time carries over from row to row, so the rows must stay in ascending order.
    int elapsed = 0;
    for (const auto& row : rows)
    {
        for (; elapsed < row.afterMs; ++elapsed)
            rig.runStereo (l, r);
        const double remaining = (24000.0 - rig.chain.getDelay().getCurrentDelaySamples()) / 12000.0;
        EXPECT_NEAR (remaining, row.remaining, 0.002) << row.afterMs << " ms after the jump";
    }
}

TEST (StereoDelay, EachEchoIsTheFeedbackTimesThePreviousOne)
{
    struct Row
    {
        float feedbackParameter, expectedRatio;
    };
    // The last two rows lie outside the range: 1.5 is held at 0.95, and -1 at 0, which leaves one
    // echo.
    const Row rows[] = { { 0.25f, 0.25f }, { 0.5f, 0.5f }, { 0.95f, 0.95f }, { 1.5f, 0.95f }, { -1.0f, 0.0f } };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.feedbackParameter);
        MasterFxRig rig (48000.0);
        wetOnlyDelay (rig, 100.0f, row.feedbackParameter);
        const int d = rig.samples (0.1);
        auto left = burst (rig, 5 * d, 0.05f), right = left;
        rig.runStereo (left, right);

        // Peaks from the steady middle of each echo, away from the burst's edges.
        const auto echoPeak = [&] (int k) { return peakIn (left, k * d + rig.samples (0.005), k * d + rig.samples (0.015)); };
        EXPECT_NEAR (echoPeak (1), 0.05f, 0.001f);
        // Each pass through the 120 Hz high-pass and the 20 kHz low-pass costs 1.6 % at 1 kHz.
        const float pass = 0.984f;
        // With a feedback of 0.5 the second echo is 0.5 * 0.984 = 0.492 of the first.
        EXPECT_NEAR (echoPeak (2) / echoPeak (1), row.expectedRatio * pass, 0.004f);
        // Dividing by the first echo, not the second, keeps this valid for zero feedback, where
        // the second echo is silent.
        EXPECT_NEAR (echoPeak (3) / echoPeak (1), row.expectedRatio * row.expectedRatio * pass * pass, 0.004f);
    }
}

TEST (StereoDelay, FeedbackNeverRunsAway)
{
    MasterFxRig rig (48000.0);
    wetOnlyDelay (rig, 250.0f, 50.0f); // far beyond the range: held at 0.95
    const int second = rig.samples (1.0);
    // One second of noise at amplitude 4 drives the feedback path deep into saturation, and the 21
    // silent seconds after it leave only the loop's own decay.
    auto left = noise (22 * second, 4.0f, 1u), right = noise (22 * second, 4.0f, 2u);
    std::fill (left.begin() + second, left.end(), 0.0f);
    std::fill (right.begin() + second, right.end(), 0.0f);
    rig.runStereo (left, right);

    // The peak limit is the input's 4 plus 0.95 times the saturated feedback's maximum of 1. The
    // two energy windows lie 20 s or 80 passes apart, and 0.95 to the power 160 is about 0.0003,
    // well under the 0.01 allowed.
    for (const auto& x : { left, right })
    {
        // A line holds at most feedback x saturated feedback + input.
        EXPECT_LE (peakIn (x, 0, 22 * second), 4.95f);
        EXPECT_LT (energyIn (x, 21 * second, 22 * second), 1.0e-2 * energyIn (x, second, 2 * second));
    }
}

TEST (StereoDelay, PingPongAlternatesSidesFromTheOppositeOne)
{
    struct Row
    {
        bool pingPong;
        int echo;
        bool onLeft;
    };
    const Row rows[] = { { true, 1, false }, { true, 2, true }, { true, 3, false }, { true, 4, true },
                         { false, 1, true }, { false, 2, true }, { false, 3, true } };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (testing::Message() << (row.pingPong ? "ping-pong" : "stereo") << ", echo " << row.echo);
        MasterFxRig rig (48000.0);
        wetOnlyDelay (rig, 100.0f, 0.5f);
        rig.set ("delayPingPong", row.pingPong ? 1.0f : 0.0f);
        const int d = rig.samples (0.1);
        auto left = burst (rig, 5 * d, 0.1f);
        // Only the left side is fed, so sound on the right can only have crossed over. In
        // ping-pong mode the odd echoes land there.
        std::vector<float> right (left.size(), 0.0f);
        rig.runStereo (left, right);

        // The 30 ms window holds the whole 20 ms burst and ends long before the next echo, 100 ms
        // later.
        const int from = row.echo * d, to = row.echo * d + rig.samples (0.03);
        const double loud = energyIn (row.onLeft ? left : right, from, to);
        const double quiet = energyIn (row.onLeft ? right : left, from, to);
        // The absolute floor matters because the ratio below says nothing useful if both sides are
        // almost silent.
        EXPECT_GT (loud, 1.0e-3);
        EXPECT_LT (quiet, loud * 1.0e-6);
    }
}
