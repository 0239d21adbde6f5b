// The wrapper's self-contained parts: the transport snapshot, the held-key tracker and the state
// stream loops.
#include "clap/HeldKeyTracker.h"
#include "clap/StateStreams.h"
#include "clap/TransportSnapshot.h"
#include "MemoryStreams.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

using namespace quarlow::clap_test;

namespace
{
// Positions become signed fixed point with 31 fractional bits, so the factor is 2^31: 17.25 turns
// into 37044092928. The fractions used in these tests are halves and quarters, which scale without
// rounding, and that is what lets them compare with EXPECT_EQ after the conversion back.
constexpr std::int64_t fixed (double value) { return static_cast<std::int64_t> (value * 2147483648.0); }

// The transport tests start from this event and override only what they examine. Its flags
// announce each value filled in below, so a test can withdraw a value by changing the flags alone.
clap_event_transport_t fullTransport()
{
    clap_event_transport_t t {};
    t.header = quarlow::clap::makeEventHeader<clap_event_transport_t> (CLAP_EVENT_TRANSPORT, 0);
    t.flags = CLAP_TRANSPORT_HAS_TEMPO | CLAP_TRANSPORT_HAS_BEATS_TIMELINE | CLAP_TRANSPORT_HAS_SECONDS_TIMELINE
              | CLAP_TRANSPORT_HAS_TIME_SIGNATURE | CLAP_TRANSPORT_IS_PLAYING | CLAP_TRANSPORT_IS_RECORDING
              | CLAP_TRANSPORT_IS_LOOP_ACTIVE;
    t.tempo = 132.0;
    t.song_pos_beats = fixed (17.25);
    t.song_pos_seconds = fixed (7.5);
    t.loop_start_beats = fixed (16.0);
    t.loop_end_beats = fixed (32.0);
    t.bar_start = fixed (16.0);
    t.bar_number = 4;
    t.tsig_num = 7;
    t.tsig_denom = 8;
    return t;
}
} // namespace

TEST (TransportSnapshot, CopiesWhatTheFlagsSayAndNothingElse)
{
    struct Row
    {
        std::uint32_t flags;
        bool tempo, timeSignature, beats, seconds, playing, recording, looping;
    };
    // The first row matters as much as the others: with no flag set, a stored event must still
    // give a position, only one whose optional fields are empty.
    const Row rows[] = {
        { 0, false, false, false, false, false, false, false },
        { CLAP_TRANSPORT_HAS_TEMPO, true, false, false, false, false, false, false },
        { CLAP_TRANSPORT_HAS_TIME_SIGNATURE, false, true, false, false, false, false, false },
        { CLAP_TRANSPORT_HAS_BEATS_TIMELINE, false, false, true, false, false, false, false },
        { CLAP_TRANSPORT_HAS_SECONDS_TIMELINE, false, false, false, true, false, false, false },
        { CLAP_TRANSPORT_IS_PLAYING | CLAP_TRANSPORT_IS_RECORDING | CLAP_TRANSPORT_IS_LOOP_ACTIVE, false, false, false, false, true, true, true },
    };
    for (const auto& row : rows)
    {
        auto t = fullTransport();
        // The values stay filled in while only the flags change. A field copied without looking at
        // its flag would therefore show up as a value in a row that expects none.
        t.flags = row.flags;
        TransportSnapshot snapshot;
        snapshot.store (&t, 48000.0);
        const auto position = snapshot.load();
        ASSERT_TRUE (position.hasValue());
        EXPECT_EQ (position->getBpm().hasValue(), row.tempo) << row.flags;
        EXPECT_EQ (position->getTimeSignature().hasValue(), row.timeSignature) << row.flags;
        EXPECT_EQ (position->getPpqPosition().hasValue(), row.beats) << row.flags;
        // Loop points depend on the beats timeline and not on the loop being active: the beats row
        // expects points with looping false, and the last row expects looping true without points.
        EXPECT_EQ (position->getLoopPoints().hasValue(), row.beats) << row.flags;
        EXPECT_EQ (position->getBarCount().hasValue(), row.beats) << row.flags;
        EXPECT_EQ (position->getTimeInSeconds().hasValue(), row.seconds) << row.flags;
        // The sample position is worked out from the seconds and the sample rate, so it comes and
        // goes with the seconds flag.
        EXPECT_EQ (position->getTimeInSamples().hasValue(), row.seconds) << row.flags;
        EXPECT_EQ (position->getIsPlaying(), row.playing);
        EXPECT_EQ (position->getIsRecording(), row.recording);
        EXPECT_EQ (position->getIsLooping(), row.looping);
        EXPECT_FALSE (position->getFrameRate().hasValue());
        EXPECT_FALSE (position->getHostTimeNs().hasValue());
    }
}

TEST (TransportSnapshot, ConvertsFixedPointTimesAndOutlivesTheHostsMemory)
{
    // The event lives on the heap so that it can be overwritten and freed before the snapshot is
    // read.
    auto transport = std::make_unique<clap_event_transport_t> (fullTransport());
    TransportSnapshot snapshot;
    snapshot.store (transport.get(), 48000.0);
    // The host's event is gone after the process call; the snapshot must not depend on it.
    std::memset (transport.get(), 0xFF, sizeof (clap_event_transport_t));
    transport.reset();

    const auto position = snapshot.load();
    ASSERT_TRUE (position.hasValue());
    EXPECT_EQ (*position->getBpm(), 132.0);
    EXPECT_EQ (*position->getPpqPosition(), 17.25);
    EXPECT_EQ (position->getLoopPoints()->ppqStart, 16.0);
    EXPECT_EQ (position->getLoopPoints()->ppqEnd, 32.0);
    EXPECT_EQ (*position->getPpqPositionOfLastBarStart(), 16.0);
    EXPECT_EQ (*position->getBarCount(), 4);
    EXPECT_EQ (position->getTimeSignature()->numerator, 7);
    EXPECT_EQ (position->getTimeSignature()->denominator, 8);
    EXPECT_EQ (*position->getTimeInSeconds(), 7.5);
    // 7.5 s at 48000 samples per second gives 360000.
    EXPECT_EQ (*position->getTimeInSamples(), 360000);

    snapshot.clear();
    EXPECT_FALSE (snapshot.load().hasValue());
}

TEST (TransportSnapshot, APartOfABlockAdvancesThePlayingTimeLine)
{
    auto t = fullTransport();
    TransportSnapshot snapshot;
    snapshot.store (&t, 48000.0, 24000); // half a second in
    const auto position = snapshot.load();
    // The third argument of store is an offset in samples: 24000 at 48 kHz is 0.5 s, so 7.5 s
    // becomes 8.0 s.
    EXPECT_NEAR (*position->getTimeInSeconds(), 8.0, 1.0e-9);
    // Half a second at 132 beats per minute is 1.1 beats, which moves 17.25 to 18.35. 1.1 has no
    // exact binary form, hence the tolerance.
    EXPECT_NEAR (*position->getPpqPosition(), 17.25 + 0.5 * 132.0 / 60.0, 1.0e-9);

    t.flags &= ~CLAP_TRANSPORT_IS_PLAYING;
    snapshot.store (&t, 48000.0, 24000);
    // With the playing flag cleared, the same offset must leave the beat position where the host
    // put it, so an exact comparison is possible again.
    EXPECT_EQ (*snapshot.load()->getPpqPosition(), 17.25);
}

TEST (TransportSnapshot, AReaderNeverSeesHalfOfOneBlockAndHalfOfAnother)
{
    TransportSnapshot snapshot;
    std::atomic<bool> stop { false }, started { false };
    std::thread writer ([&] {
        auto t = fullTransport();
        for (int i = 1; ! stop.load(); ++i)
        {
            // Every field of one write carries the same number.
            t.tempo = i;
            t.song_pos_beats = fixed (i);
            t.song_pos_seconds = fixed (i);
            t.bar_number = i;
            snapshot.store (&t, 48000.0);
            started = true;
        }
    });
    // Waiting for the first store keeps the reader from using up its attempts before there is
    // anything to read.
    while (! started.load())
        std::this_thread::yield();
    int torn = 0, read = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds (2);
    // At least 200000 loads are tried. If fewer than 1000 of them gave a position, the loop goes
    // on until that many did or two seconds have passed, so a slow machine cannot hang the test.
    for (int i = 0; i < 200000 || (read < 1000 && std::chrono::steady_clock::now() < deadline); ++i)
        if (const auto position = snapshot.load(); position.hasValue())
        {
            ++read;
            const double tempo = *position->getBpm();
            // Whole numbers survive the fixed-point conversion exactly, so any difference between
            // the four fields means that they came from different writes, not from rounding.
            if (*position->getPpqPosition() != tempo || *position->getTimeInSeconds() != tempo || *position->getBarCount() != static_cast<std::int64_t> (tempo))
                ++torn;
        }
    // The flag has to be set before the join, because the writer loops until it sees it.
    stop = true;
    writer.join();
    EXPECT_EQ (torn, 0);
    // Without this check the test would also pass if no load had ever returned a position, since
    // nothing could then be torn.
    EXPECT_GT (read, 0);
}

TEST (HeldKeyTracker, ReleasesWhatMatchesTheWildcards)
{
    HeldKeyTracker keys;
    keys.noteOn (0, 40);
    keys.noteOn (0, 47);
    keys.noteOn (3, 40);
    keys.noteOn (15, 127);
    keys.noteOn (16, 1);  // no such channel
    keys.noteOn (0, 128); // no such key

    struct Row
    {
        int channel, key;
        std::vector<std::pair<int, int>> released;
    };
    // The rows run in order on one tracker, and each release shapes the next: -1 matches any
    // channel or key, yet the third row finds only channel 3, because the second already released
    // key 40 on channel 0. The fourth row also fixes the order, by channel and then by key.
    const Row rows[] = {
        { 5, -1, {} },
        { 0, 40, { { 0, 40 } } },
        { -1, 40, { { 3, 40 } } },
        { -1, -1, { { 0, 47 }, { 15, 127 } } },
        { -1, -1, {} },
    };
    for (const auto& row : rows)
    {
        std::vector<std::pair<int, int>> released;
        // This callback returns nothing, and the keys it is given still count as released. The
        // next test passes one that returns a bool and can thereby keep a key held.
        keys.releaseMatching (row.channel, row.key, [&] (int c, int k) { released.emplace_back (c, k); });
        EXPECT_EQ (released, row.released) << row.channel << " " << row.key;
    }
    EXPECT_FALSE (keys.anyHeld());
}

TEST (HeldKeyTracker, AKeyWhoseNoteOffWasNotDeliveredStaysHeld)
{
    HeldKeyTracker keys;
    keys.noteOn (0, 40);
    keys.noteOn (0, 47);
    // The callback reports success for key 40 only, so key 47 must stay in the tracker although it
    // matched the wildcards.
    keys.releaseMatching (-1, -1, [] (int, int k) { return k == 40; });
    EXPECT_FALSE (keys.isHeld (0, 40));
    EXPECT_TRUE (keys.isHeld (0, 47));
}

TEST (StateStreams, WriteAllLoopsOverShortWritesAndStopsOnNothingOrError)
{
    juce::MemoryBlock block;
    for (int i = 0; i < 1000; ++i)
        block.append (&i, sizeof (i));

    // At three bytes a call and four-byte ints, the 4000 bytes take 1333 full writes and a last
    // one of a single byte, so the end of the block is not a multiple of the chunk.
    MemoryOutputStream shortWrites (3);
    EXPECT_TRUE (state_streams::writeAll (*shortWrites.get(), block));
    ASSERT_EQ (shortWrites.bytes.size(), block.getSize());
    EXPECT_EQ (std::memcmp (shortWrites.bytes.data(), block.getData(), block.getSize()), 0);

    MemoryOutputStream takesNothing (3, 5, 0);
    EXPECT_FALSE (state_streams::writeAll (*takesNothing.get(), block));
    // Five calls take three bytes each and the sixth takes none. The count of 6 shows that
    // writeAll gave up at the first zero; retrying on it would never end.
    EXPECT_EQ (takesNothing.calls, 6);

    // A stream that claims to take more than it was given is broken too.
    clap_ostream_t boasting { nullptr, [] (const clap_ostream_t*, const void*, std::uint64_t size) {
                                 return static_cast<std::int64_t> (size + 1);
                             } };
    EXPECT_FALSE (state_streams::writeAll (boasting, block));
}

TEST (StateStreams, ReadAllStopsAtTheEndAnErrorOrTheLimit)
{
    std::vector<std::uint8_t> bytes (10000);
    // The values repeat only after 256 bytes, which does not divide the chunk of 333, so a chunk
    // that was skipped, doubled or misplaced would fail the comparison.
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<std::uint8_t> (i * 7);

    // The content arrives as 30 reads of 333 bytes and one of 10; the read after that returns 0,
    // which marks the end.
    MemoryInputStream whole (bytes, 333);
    juce::MemoryBlock block;
    EXPECT_TRUE (state_streams::readAll (*whole.get(), block, 1 << 20));
    ASSERT_EQ (block.getSize(), bytes.size());
    EXPECT_EQ (std::memcmp (block.getData(), bytes.data(), bytes.size()), 0);

    // The error does not cut a read short: fifteen reads reach 4995, the sixteenth still succeeds
    // and reaches 5328, and the seventeenth answers -1. Data already received must not turn that
    // into a success.
    MemoryInputStream failing (bytes, 333, 5000);
    juce::MemoryBlock partial;
    EXPECT_FALSE (state_streams::readAll (*failing.get(), partial, 1 << 20));

    MemoryInputStream tooLong (bytes);
    juce::MemoryBlock limited;
    // The content is one byte longer than the limit, and readAll must refuse it rather than hand
    // back a shortened state.
    EXPECT_FALSE (state_streams::readAll (*tooLong.get(), limited, 9999));

    // This stream claims one byte more than the room it was offered and writes nothing, so
    // believing its answer would count bytes that were never filled.
    clap_istream_t boasting { nullptr, [] (const clap_istream_t*, void*, std::uint64_t size) {
                                 return static_cast<std::int64_t> (size + 1);
                             } };
    juce::MemoryBlock none;
    EXPECT_FALSE (state_streams::readAll (boasting, none, 1 << 20));
}
