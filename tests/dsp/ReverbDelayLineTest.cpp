#include "dsp/ReverbDelayLine.h"

#include <gtest/gtest.h>

using quarlow::dsp::ReverbDelayLine;

TEST (ReverbDelayLine, ReadsTheValueFromTheRequestedDistanceAnywhereInItsSwing)
{
    // A tank allpass whose length sits just under a power of two (4083 samples at 67.5 kHz) and
    // whose read point swings 18 samples either way: the far end of the swing must still read
    // the past, not clip or wrap onto the newest samples.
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
        ReverbDelayLine line;
        line.allocate (row.delay, row.room);
        ASSERT_EQ (line.size() & (line.size() - 1), 0u); // a power of two

        // Write 1, 2, ..., n: the value written d samples ago is n + 1 - d.
        const int n = static_cast<int> (line.size()) * 3;
        for (int k = 1; k <= n; ++k)
            line.writeAndAdvance (static_cast<float> (k));

        EXPECT_NEAR (line.readAt (row.distance), static_cast<float> (n) + 1.0f - row.distance, 1.0e-3f);
        EXPECT_EQ (line.tap (1), static_cast<float> (n));
        EXPECT_EQ (line.readDelayed(), static_cast<float> (n + 1 - std::max (1, row.delay)));
    }
}
