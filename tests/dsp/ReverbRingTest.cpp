#include "dsp/effects/ReverbRing.h"

#include <gtest/gtest.h>

using quarlow::dsp::ReverbRing;

TEST (ReverbRing, EachLineReadsItsOwnPastAnywhereInItsSwing)
{
    // A tank allpass whose length sits just under a power of two (4083 samples at 67.5 kHz) and
    // whose read point swings 18 samples either way: the far end of the swing must still read
    // the line's own past, not clip, wrap onto its newest samples or stray into a neighbour's.
    struct Row
    {
        int delay, room;
        float distance;
    };
    const Row rows[] = { { 4083, 19, 4083.0f }, { 4083, 19, 4083.0f + 18.1f }, { 4083, 19, 4083.0f - 18.1f },
                         { 2656, 13, 2656.0f + 12.3f }, { 3, 0, 3.0f }, { 3, 0, 1.5f }, { 0, 0, 1.0f } };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (testing::Message() << row.delay << " + " << row.room << ", read at " << row.distance);
        auto before = ReverbRing::makeLine (7);
        auto line = ReverbRing::makeLine (row.delay, row.room);
        auto after = ReverbRing::makeLine (5);
        ReverbRing ring;
        ring.allocate ({ &before, &line, &after });
        ASSERT_EQ (ring.size() & (ring.size() - 1), 0u); // a power of two
        ASSERT_GE (ring.size(), std::size_t { before.span + line.span + after.span });

        // Tick k writes k into the line and negative values into its neighbours, for several
        // turns of the ring; the last tick reads before and after its write.
        const int n = static_cast<int> (ring.size()) * 3;
        const int delay = std::max (1, row.delay);
        for (int k = 1; k <= n; ++k)
        {
            if (k == n)
            {
                EXPECT_NEAR (ring.readAt (line, row.distance), static_cast<float> (n) - row.distance, 1.0e-3f);
                EXPECT_EQ (ring.readDelayed (line), static_cast<float> (n - delay));
            }
            ring.write (before, static_cast<float> (-k));
            ring.write (line, static_cast<float> (k));
            ring.write (after, static_cast<float> (-1000000 - k));
            if (k == n)
            {
                EXPECT_EQ (ring.tap (line, 1), static_cast<float> (n));
                EXPECT_EQ (ring.tap (line, delay + 1), static_cast<float> (n - delay));
                EXPECT_EQ (ring.readDelayed (before), static_cast<float> (-(n - 7)));
                EXPECT_EQ (ring.readDelayed (after), static_cast<float> (-1000000 - (n - 5)));
            }
            ring.advance();
        }
    }
}
