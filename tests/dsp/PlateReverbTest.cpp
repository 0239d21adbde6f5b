/*
 * Measures a plate reverb from the outside, by playing impulses and noise through a whole master
 * effects chain and examining what comes back. The tests build their rigs at 48 kHz, and those
 * that listen set the reverb to wet only, then give runStereo two buffers that hold the input
 * before the call and the output after it. A rig is not shared between table rows, so no tail from
 * one setting leaks into the measurement of the next.
 */
#include "MasterFxTestRig.h"

#include <gtest/gtest.h>
#include <cmath>

using namespace quarlow::test::masterfx;

namespace
{
// Full mix keeps the dry signal out of the output, so arrival times and energies belong to the
// reverb alone. Damping and bandwidth are left as they are; a test that depends on them sets them
// itself.
void wetOnlyReverb (MasterFxRig& rig, float decay, float preDelayMs = 0.0f)
{
    rig.set ("reverbEnable", 1.0f);
    rig.set ("reverbDecay", decay);
    rig.set ("reverbPredelayMs", preDelayMs);
    rig.set ("reverbMix", 1.0f);
}
} // namespace

TEST (PlateReverb, LinesScaleFromTheDesignRate)
{
    MasterFxRig rig (48000.0);
    const auto& reverb = rig.chain.getReverb();
    // A scale of 1.6128 at 48000 Hz puts the design rate near 29762 Hz.
    EXPECT_NEAR (reverb.getScale(), 1.6128, 1.0e-4);
    EXPECT_EQ (reverb.getDiffuserLength (0), 229);
    // 16384 is a power of two that holds the longest pre-delay, 9600 samples at this rate; 8192
    // would be too short.
    EXPECT_EQ (reverb.getPreDelayLineSize(), 16384u);
}

TEST (PlateReverb, PreDelayShiftsTheResponseAndStopsAt200Milliseconds)
{
    struct Row
    {
        float preDelayMs;
        int shift;
    };
    // At 48 samples per millisecond, 10 ms is 480 samples. 300 ms is held at 200 ms, so 9600, and
    // a negative delay counts as 0.
    const Row rows[] = { { 0.0f, 0 }, { 10.0f, 480 }, { 100.0f, 4800 }, { 200.0f, 9600 }, { 300.0f, 9600 }, { -5.0f, 0 } };

    const auto firstSound = [] (float preDelayMs)
    {
        MasterFxRig rig (48000.0);
        wetOnlyReverb (rig, 0.6f, preDelayMs);
        auto left = impulse (20000), right = impulse (20000);
        rig.runStereo (left, right);
        return firstAbove (left, 0.0f);
    };
    // The tank has a delay of its own, so each row is compared with the arrival at zero pre-delay.
    const int reference = firstSound (0.0f);
    ASSERT_GT (reference, 0);
    for (const auto& row : rows)
        EXPECT_EQ (firstSound (row.preDelayMs) - reference, row.shift) << row.preDelayMs << " ms";
}

TEST (PlateReverb, TailDecaysFasterForLowerDecay)
{
    struct Row
    {
        float decay;
    };
    const Row rows[] = { { 0.0f }, { 0.3f }, { 0.6f }, { 0.95f } };
    // Below any energy, so the first row passes whatever its tail holds.
    double previousLate = -1.0;
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.decay);
        MasterFxRig rig (48000.0);
        wetOnlyReverb (rig, row.decay);
        const int half = rig.samples (0.5);
        // Six seconds: the last comparison, w = 10, reads up to 12 * half. The 1.0e-30 added below
        // lets two silent windows pass the strict comparison.
        auto left = impulse (12 * half), right = impulse (12 * half);
        rig.runStereo (left, right);

        // Half-second windows from 0.5 s on: each quieter than the one before.
        for (int w = 1; w < 11; ++w)
            EXPECT_LT (energyIn (left, (w + 1) * half, (w + 2) * half), energyIn (left, w * half, (w + 1) * half) + 1.0e-30);

        // More decay keeps more of the tail.
        const double late = energyIn (left, 2 * half, 4 * half) + energyIn (right, 2 * half, 4 * half);
        EXPECT_GT (late, previousLate);
        previousLate = late;
    }
}

TEST (PlateReverb, LongestDecayStaysBoundedUnderFullScaleNoise)
{
    MasterFxRig rig (48000.0);
    wetOnlyReverb (rig, 5.0f); // beyond the range: held at 0.95
    rig.set ("reverbDamping", 0.0f);
    rig.set ("reverbBandwidth", 1.0f);
    const int second = rig.samples (1.0);
    // Different seeds keep the two sides from being the same signal.
    auto left = noise (10 * second, 1.0f, 7u), right = noise (10 * second, 1.0f, 8u);
    rig.runStereo (left, right);
    for (const auto& x : { left, right })
        for (float v : x)
            ASSERT_TRUE (std::isfinite (v) && std::abs (v) < 20.0f) << v;
}

TEST (PlateReverb, TailFadesToTrueSilenceWithoutDenormals)
{
    for (const float decay : { 0.2f, 0.6f })
    {
        SCOPED_TRACE (decay);
        MasterFxRig rig (48000.0);
        wetOnlyReverb (rig, decay);
        rig.set ("reverbDamping", 0.0f);
        const int length = rig.samples (30.0);
        auto left = impulse (length), right = impulse (length);
        rig.runStereo (left, right);

        int subnormals = 0;
        for (const auto& x : { left, right })
            for (float v : x)
            {
                ASSERT_TRUE (std::isfinite (v));
                subnormals += isSubnormal (v) ? 1 : 0;
            }
        EXPECT_EQ (subnormals, 0);
        // Exact zero in the last second is asked of the short decay only; at 0.6 the samples need
        // just be finite and not subnormal.
        if (decay < 0.5f)
        {
            EXPECT_EQ (peakIn (left, length - rig.samples (1.0), length), 0.0f);
            EXPECT_EQ (peakIn (right, length - rig.samples (1.0), length), 0.0f);
        }
    }
}

// A narrow input bandwidth (or heavy damping) leaves the tank's low-pass steps too small to move
// their states under flush-to-zero: switched off, the reverb must still come to rest, not run its
// whole tank every block for good.
TEST (PlateReverb, SwitchedOffItComesToRestAtAnyBandwidthAndDamping)
{
    struct Row
    {
        float bandwidth, damping;
    };
    for (const auto& row : { Row { 0.0f, 0.0f }, Row { 0.3f, 0.0f }, Row { 0.7f, 0.0f }, Row { 1.0f, 1.0f }, Row { 0.0f, 1.0f } })
    {
        SCOPED_TRACE (testing::Message() << "bandwidth " << row.bandwidth << ", damping " << row.damping);
        MasterFxRig rig (48000.0);
        wetOnlyReverb (rig, 0.2f);
        rig.set ("reverbDamping", row.damping);
        rig.set ("reverbBandwidth", row.bandwidth);
        auto left = impulse (rig.samples (1.0)), right = impulse (rig.samples (1.0));
        rig.runStereo (left, right);

        // One second in, the tank has been fed and has to run down on silent input within the next
        // 30 seconds.
        rig.set ("reverbEnable", 0.0f);
        std::vector<float> silentLeft (static_cast<size_t> (rig.samples (30.0))), silentRight (silentLeft.size());
        rig.runStereo (silentLeft, silentRight);
        EXPECT_TRUE (rig.chain.getReverb().isIdle());
    }
}
