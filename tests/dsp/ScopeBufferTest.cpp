#include "dsp/engine/ScopeBuffer.h"

#include <gtest/gtest.h>
#include <atomic>
#include <memory>
#include <thread>
#include <vector>

using quarlow::dsp::ScopeBuffer;

namespace
{
// A stereo block whose mono sum counts up from `first`: sample i is first + i.
juce::AudioBuffer<float> countingBlock (int first, int n)
{
    juce::AudioBuffer<float> b (2, n);
    for (int i = 0; i < n; ++i)
    {
        b.setSample (0, i, static_cast<float> (first + i) + 0.25f);
        b.setSample (1, i, static_cast<float> (first + i) - 0.25f);
    }
    return b;
}
} // namespace

TEST (ScopeBuffer, ReadsOldestUnreadFirstAndSkipsWhatWasOverwritten)
{
    auto scope = std::make_unique<ScopeBuffer>();
    std::vector<float> out (ScopeBuffer::capacity);
    EXPECT_EQ (scope->read (out.data(), 64), 0) << "empty after construction";

    scope->push (countingBlock (0, 60));
    scope->push (countingBlock (60, 40));
    ASSERT_EQ (scope->read (out.data(), 64), 64);
    EXPECT_EQ (out[0], 0.0f);
    EXPECT_EQ (out[63], 63.0f);
    ASSERT_EQ (scope->read (out.data(), 64), 36);
    EXPECT_EQ (out[0], 64.0f);
    EXPECT_EQ (out[35], 99.0f);
    EXPECT_EQ (scope->read (out.data(), 64), 0);

    scope->reset();
    EXPECT_EQ (scope->read (out.data(), 64), 0) << "a reset empties the ring";
    scope->push (countingBlock (0, 5000));
    ASSERT_EQ (scope->read (out.data(), ScopeBuffer::capacity), ScopeBuffer::capacity);
    EXPECT_EQ (out[0], 904.0f) << "a reader that fell behind starts at the oldest sample still held";
    EXPECT_EQ (out[4095], 4999.0f);

    scope->reset();
    scope->push (countingBlock (0, 10000));
    EXPECT_EQ (scope->getWriteCount(), 10000u);
    ASSERT_EQ (scope->read (out.data(), ScopeBuffer::capacity), ScopeBuffer::capacity);
    EXPECT_EQ (out[0], 10000.0f - 4096.0f) << "only the last 4096 samples of a long block are kept";

    EXPECT_EQ (scope->read (nullptr, 10), 0);
    EXPECT_EQ (scope->read (out.data(), 0), 0);
}

// Pages of the ring are shared by two passes whenever the write position is not on a page's
// edge: the oldest samples held sit in the page the newest ones are written into. However the
// line was cut into blocks, a reader that fell behind gets every sample still held, in order.
TEST (ScopeBuffer, AReaderBehindGetsEverySampleHeldWhateverTheBlocks)
{
    for (const int blockSize : { 1, 7, 37, 256, 4095, 4097 })
    {
        SCOPED_TRACE (blockSize);
        auto scope = std::make_unique<ScopeBuffer>();
        const int total = 3 * ScopeBuffer::capacity + 1235; // odd: the ring's oldest sample shares a pair with the newest
        for (int first = 0; first < total; first += blockSize)
            scope->push (countingBlock (first, std::min (blockSize, total - first)));

        std::vector<float> out (ScopeBuffer::capacity);
        ASSERT_EQ (scope->read (out.data(), ScopeBuffer::capacity), ScopeBuffer::capacity);
        for (int i = 0; i < ScopeBuffer::capacity; ++i)
            ASSERT_EQ (out[(size_t) i], static_cast<float> (total - ScopeBuffer::capacity + i)) << i;

        // Reading as it goes, a few samples at a time, from inside a page.
        scope->push (countingBlock (total, 5));
        ASSERT_EQ (scope->read (out.data(), 16), 5);
        EXPECT_EQ (out[0], static_cast<float> (total));
        scope->push (countingBlock (total + 5, 20));
        ASSERT_EQ (scope->read (out.data(), 64), 20);
        EXPECT_EQ (out[19], static_cast<float> (total + 24));
    }
}

TEST (ScopeBuffer, MonoBlocksPassUnchanged)
{
    auto scope = std::make_unique<ScopeBuffer>();
    juce::AudioBuffer<float> mono (1, 3);
    mono.setSample (0, 0, 0.5f);
    mono.setSample (0, 1, -0.25f);
    mono.setSample (0, 2, 1.0f);
    scope->push (mono);
    juce::AudioBuffer<float> empty (2, 0);
    scope->push (empty);

    float out[8] {};
    ASSERT_EQ (scope->read (out, 8), 3);
    EXPECT_EQ (out[0], 0.5f);
    EXPECT_EQ (out[1], -0.25f);
    EXPECT_EQ (out[2], 1.0f);
}

// The writer pushes a counting signal block by block, a little faster than an audio callback
// would, while a second thread reads: every sample the reader keeps must be the one its
// sequence number says, in order, with no gaps inside one read. A torn or stale slot would
// show as a wrong value.
TEST (ScopeBuffer, ConcurrentReaderNeverKeepsATornSlot)
{
    auto scope = std::make_unique<ScopeBuffer>();
    std::atomic<bool> done { false };
    constexpr int blockSize = 200;
    constexpr int totalSamples = 2'000'000; // x +- 0.25 stays exact in float

    std::thread writer ([&] {
        for (int first = 0; first < totalSamples; first += blockSize)
        {
            const auto block = countingBlock (first, blockSize);
            scope->push (block);
            std::this_thread::sleep_for (std::chrono::microseconds (20));
        }
        done = true;
    });

    std::vector<float> out (ScopeBuffer::capacity);
    long reads = 0, samples = 0, orderViolations = 0, wrongValues = 0;
    float lastSeen = -1.0f;
    while (! done.load())
    {
        const int n = scope->read (out.data(), 1024);
        ++reads;
        for (int i = 0; i < n; ++i)
        {
            if (i > 0 && out[(size_t) i] != out[(size_t) i - 1] + 1.0f)
                ++wrongValues;
            if (out[(size_t) i] <= lastSeen)
                ++orderViolations;
            lastSeen = out[(size_t) i];
        }
        samples += n;
    }
    writer.join();

    EXPECT_EQ (wrongValues, 0);
    EXPECT_EQ (orderViolations, 0);
    EXPECT_GT (samples, 0);
    EXPECT_GT (reads, 10);
}
