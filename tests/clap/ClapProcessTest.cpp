// Audio and events through the loaded module: notes land on their samples, the host's note
// wildcards and chokes behave, blocks of every size render cleanly, and the audio path neither
// allocates nor minds which thread runs it.
#include "ModulePlugin.h"
#include "ParameterIdsForTests.h"
#include "support/AllocationGuard.h"

#include <gtest/gtest.h>

#include <thread>

using namespace quarlow::clap_test;

namespace
{
// Each test hands the plug-in a list of timed events, renders blocks and compares peaks of the
// output with the `silence` and `audible` thresholds. The fixture starts the plug-in with 4096,
// the longest block its tests render, save for the one that activates again before a block of
// 20000 frames. Notes and tails carry on from one block to the next, so most loops over rows
// release their note or reset the plug-in before the next row. The tests of rates and of
// allocations look past the sound, at the tail, the host's log and the heap.
struct ClapProcess : public testing::Test, public PlayingModulePlugin
{
    void SetUp() override { start (4096); }
};
} // namespace

TEST_F (ClapProcess, NotesStartAtTheirSampleOffsets)
{
    for (const std::uint32_t offset : { 0u, 1u, 100u, 2047u, 4000u })
    {
        // The pass before released its note only 64 samples ago, so its release could still ring.
        // The reset and a block without events keep that sound out of the silence measured before
        // the new note.
        plugin.reset();
        plugin.process (output, 4096);
        InputEvents in;
        in.noteOn (offset, 45);
        plugin.process (output, 4096, &in);
        EXPECT_LT (peakOf (output.left, 0, offset), silence) << offset;
        // The window has to stay inside the 4096 frames: for offset 4000 it ends at 4064 +
        // latency, so a latency above 32 samples would need smaller offsets here.
        EXPECT_GT (peakOf (output.left, offset, offset + latency + 64), audible) << offset;
        InputEvents off;
        off.noteOff (0, 45);
        plugin.process (output, 64, &off);
    }
}

TEST_F (ClapProcess, EveryBlockSizeRendersEverySampleCleanly)
{
    InputEvents in;
    in.noteOn (0, 36);
    // The note starts in a block of a single frame and is not released, so it is held through all
    // the sizes below.
    plugin.process (output, 1, &in);
    std::uint32_t total = 0;
    for (const std::uint32_t frames : { 1u, 2u, 3u, 31u, 64u, 127u, 500u, 1024u, 4095u, 4096u })
    {
        plugin.process (output, frames);
        EXPECT_TRUE (allFiniteAndBounded (output.left, frames)) << frames;
        EXPECT_TRUE (allFiniteAndBounded (output.right, frames)) << frames;
        total += frames;
    }
    // Each call renders to the start of the same buffers. The peak over 4096 samples is therefore
    // read after the last block, which has just filled that whole range.
    EXPECT_GT (peakOf (output.left, 0, 4096), audible);
    EXPECT_GT (total, 0u);
}

TEST (ClapProcessRates, ActivatesAtEachRateAndMaximumBlockSize)
{
    const EntryScope scope;
    for (const double rate : { 44100.0, 48000.0, 96000.0 })
        for (const std::uint32_t maxFrames : { 1u, 64u, 4096u })
        {
            // Each pair of rate and block size gets its own host and instance, so a line in the
            // log or a sounding note cannot come from the pair before.
            TestHost host;
            PluginUnderTest plugin (scope.factory(), host);
            plugin.start (rate, maxFrames);
            StereoOutput output;
            InputEvents in;
            in.noteOn (0, 48);
            float peak = 0.0f;
            bool clean = true;
            for (int block = 0; block < 64; ++block)
            {
                // Blocks shrink by one frame each time and start over at the maximum: 4096 gives
                // 4096 down to 4033, 64 gives 64 down to 1, and 1 stays at 1. With a maximum of 1
                // the whole run is 64 samples long, and the note must be audible within them.
                const std::uint32_t frames = std::max (1u, maxFrames - static_cast<std::uint32_t> (block) % maxFrames);
                plugin.process (output, frames, block == 0 ? &in : nullptr);
                clean = clean && allFiniteAndBounded (output.left, frames) && allFiniteAndBounded (output.right, frames);
                peak = std::max (peak, peakOf (output.left, 0, frames));
            }
            EXPECT_TRUE (clean) << rate << " / " << maxFrames;
            EXPECT_GT (peak, audible) << rate << " / " << maxFrames;
            // The tail is eight seconds counted in samples, for example 44100 * 8 = 352800,
            // whatever the maximum block size.
            EXPECT_EQ (plugin.tail->get (plugin.plugin), static_cast<std::uint32_t> (rate * 8.0)) << rate;
            EXPECT_TRUE (host.logLines().empty());
        }
}

TEST_F (ClapProcess, AWildcardNoteOffReleasesEveryHeldNote)
{
    InputEvents chord;
    // Key 43 sits on channel 3, apart from the other two, so the release at the end has to cross
    // channels to reach it.
    chord.noteOn (0, 40).noteOn (0, 43, 0.8, 3).noteOn (0, 47);
    plugin.process (output, 512, &chord);

    // One key released: the voice falls back to another held key and keeps sounding.
    InputEvents one;
    one.noteOff (0, 47);
    plugin.process (output, 512, &one);
    EXPECT_GT (runFor (1.0), audible);

    // Key -1 on every channel: everything the host holds is released, on every channel.
    InputEvents all;
    // The first -1 stands for every key and the last for every channel. 0.0 is the release
    // velocity.
    all.noteOff (0, -1, 0.0, -1);
    plugin.process (output, 512, &all);
    EXPECT_LT (runFor (1.0), silence);
}

TEST_F (ClapProcess, AWildcardNoteOffKeepsToItsChannel)
{
    InputEvents notes;
    notes.noteOn (0, 40, 0.8, 2);
    plugin.process (output, 512, &notes);
    InputEvents otherChannel;
    // The key is a wildcard but the channel is not: a release on channel 5 must leave the note on
    // channel 2 held, and the one on channel 2 further down must end it.
    otherChannel.noteOff (0, -1, 0.0, 5);
    plugin.process (output, 512, &otherChannel);
    EXPECT_GT (runFor (0.5), audible);
    InputEvents sameChannel;
    sameChannel.noteOff (0, -1, 0.0, 2);
    plugin.process (output, 512, &sameChannel);
    EXPECT_LT (runFor (1.0), silence);
}

TEST_F (ClapProcess, MidiWithADataByteOutOfRangeLeavesNoNotePastAWildcardNoteOff)
{
    // Data bytes of MIDI have the top bit clear. A message with one set, after a MIDI note, must
    // not leave the note sounding once the host releases everything.
    const std::uint8_t malformed[][3] { { 0x80, 45 | 0x80, 0 }, { 0x90, 45 | 0x80, 0 }, { 0x90, 45 | 0x80, 100 }, { 0x80, 45, 0xC0 } };
    // 45 | 0x80 is 173, which turns back into key 45 if the top bit is masked off. The rows put
    // the bad byte in the key of a note-off, of a note-on at velocity 0 and of a note-on at
    // velocity 100, then in the velocity of a note-off.
    for (const auto& bytes : malformed)
    {
        InputEvents on;
        on.midi (0, 0x90, 45, 100);
        plugin.process (output, 512, &on);
        InputEvents odd;
        // Nothing is measured between this message and the wildcard, so the test leaves open
        // whether it is dropped or read in some way. It pins down only that no note outlives the
        // wildcard.
        odd.midi (0, bytes[0], bytes[1], bytes[2]);
        plugin.process (output, 512, &odd);

        InputEvents all;
        all.noteOff (0, -1, 0.0, -1);
        plugin.process (output, 512, &all);
        EXPECT_LT (runFor (1.0), silence) << std::hex << int (bytes[0]) << " " << int (bytes[1]) << " " << int (bytes[2]);
        plugin.reset();
    }
}

TEST_F (ClapProcess, ANoteOnWithoutAValidKeyIsIgnored)
{
    // -1 is a wildcard in a note-off but no key to play, and 128 is one past the highest key. 300
    // and -2 would become 44 and 254 if cut to eight bits, so the range has to be checked before
    // any narrowing.
    for (const int key : { -1, 128, 300, -2 })
    {
        InputEvents in;
        in.noteOn (0, key);
        plugin.process (output, 4096, &in);
        EXPECT_LT (peakOf (output.left, 0, 4096), silence) << key;
    }
}

TEST_F (ClapProcess, ANoteOnAtVelocityZeroStillPlays)
{
    InputEvents in;
    // In MIDI a note-on with velocity 0 means note-off. A CLAP note-on has no such rule, so it
    // must not be turned into a MIDI message that reads as a release.
    in.noteOn (0, 45, 0.0);
    plugin.process (output, 4096, &in);
    // The bar is `silence`, not `audible`, because a note at velocity 0 may be very quiet.
    EXPECT_GT (peakOf (output.left, 0, 4096), silence);
}

TEST_F (ClapProcess, AChokeSilencesAtOnceWhereANoteOffWouldRingOut)
{
    struct Row
    {
        const char* name;
        bool choke;
        int key;
        bool silentAfter;
    };
    const Row rows[] = {
        { "note-off rings out its release", false, 45, false },
        { "choke of the key", true, 45, true },
        { "choke of every key", true, -1, true },
    };
    for (const auto& row : rows)
    {
        // A ringing release is what the first row expects, so it has to be cleared before the
        // choke rows measure silence.
        plugin.reset();
        InputEvents on;
        on.noteOn (0, 45);
        plugin.process (output, 2048, &on);

        InputEvents end;
        if (row.choke)
            end.choke (100, row.key);
        else
            end.noteOff (100, row.key);
        plugin.process (output, 2048, &end);
        // The end event lies at sample 100, and the samples before it must still carry the note.
        // This fails if the event is applied to the block as a whole.
        EXPECT_GT (peakOf (output.left, 0, 100), audible) << row.name;
        // The window opens after the latency, since sound from before the event leaves the plug-in
        // that much later, plus eight samples in which the choke may bring the level down.
        const float after = peakOf (output.left, 100 + latency + 8, 2048);
        if (row.silentAfter)
            EXPECT_LT (after, silence) << row.name;
        else
            EXPECT_GT (after, audible) << row.name;
    }
}

TEST_F (ClapProcess, AChokeOfAKeyNotSoundingLeavesTheHeldNoteAlone)
{
    InputEvents on;
    on.noteOn (0, 45);
    plugin.process (output, 512, &on);
    InputEvents choke;
    // The choke names key 52 while 45 is held. It has to be matched against the key, not applied
    // to whichever voice is sounding.
    choke.choke (0, 52);
    plugin.process (output, 512, &choke);
    EXPECT_GT (runFor (0.5), audible);
}

TEST_F (ClapProcess, MidiEventsPlayLikeNotes)
{
    InputEvents in;
    // 0x90 is a note-on on the first MIDI channel, with key 45 and velocity 100, placed at sample
    // 10 so that its timing can be checked as well.
    in.midi (10, 0x90, 45, 100);
    plugin.process (output, 1024, &in);
    EXPECT_LT (peakOf (output.left, 0, 10), silence);
    EXPECT_GT (peakOf (output.left, 10, 1024), audible);

    // A MIDI note is held like a note event: the wildcard releases it too.
    InputEvents all;
    all.noteOff (0, -1, 0.0, -1);
    plugin.process (output, 512, &all);
    EXPECT_LT (runFor (1.0), silence);
}

TEST_F (ClapProcess, SystemExclusiveMessagesNearSixtyFourKilobytesLeaveTheBlockPlaying)
{
    // Messages within a few bytes of 64 KiB, with and without their end byte, each sent twice
    // ahead of a note: the block goes on and the note sounds.
    for (const std::uint32_t size : { 65535u, 65534u, 65531u, 65530u, 65529u, 65528u, 4096u })
        for (const bool terminated : { false, true })
        {
            // 0x10 has its top bit clear and so is a proper data byte. Only the first byte, 0xF0,
            // and the optional last, 0xF7, mark where the message starts and ends.
            std::vector<std::uint8_t> bytes (size, 0x10);
            bytes.front() = 0xF0;
            if (terminated)
                bytes.back() = 0xF7;
            clap_event_midi_sysex_t sysex {};
            sysex.header = quarlow::clap::makeEventHeader<clap_event_midi_sysex_t> (CLAP_EVENT_MIDI_SYSEX, 0);
            // The event carries a pointer and a size, not the bytes themselves, so `bytes` has to
            // live until process has returned.
            sysex.buffer = bytes.data();
            sysex.size = size;

            InputEvents in;
            // Both messages are at sample 0 and the note at 1, which keeps the list in the time
            // order CLAP asks for and makes the note follow them.
            in.add (sysex).add (sysex).noteOn (1, 45);
            EXPECT_EQ (plugin.process (output, 1024, &in), CLAP_PROCESS_CONTINUE) << size;
            EXPECT_GT (peakOf (output.left, 0, 1024), audible) << size << (terminated ? " ended" : " open");

            InputEvents off;
            off.noteOff (0, 45);
            plugin.process (output, 64, &off);
            plugin.reset();
        }
}

TEST_F (ClapProcess, EventsAtOrPastTheEndOfABlockPlayAtTheStartOfTheNext)
{
    InputEvents in;
    // A block of 256 frames has samples 0 to 255, so 256 is the first time past its end.
    in.noteOn (256, 45);
    plugin.process (output, 256, &in);
    EXPECT_LT (peakOf (output.left, 0, 256), silence);
    // This call gets no events, so any sound in it comes from the note kept over from the call
    // before.
    plugin.process (output, 256);
    EXPECT_GT (peakOf (output.left, 0, latency + 64), audible);
}

TEST_F (ClapProcess, ANoteOffAtTheStartOfABlockEndsANoteLeftOverFromTheBlockBefore)
{
    // A note-on the previous call could not play comes before anything of the next block: a
    // note-off at that block's first sample must not land ahead of it and leave it stuck.
    struct Row
    {
        std::uint32_t frames;
        std::uint32_t noteOnTime;
    };
    // In the third row the note-on lies 3936 samples past the end of its block. If that distance
    // were kept, the note would start after the 512-sample block holding its note-off and stay on.
    // An empty block has no samples, so even time 0 is past its end.
    const Row rows[] = { { 64, 64 }, { 64, 100 }, { 64, 4000 }, { 0, 0 }, { 0, 300 } };
    for (const auto& row : rows)
    {
        plugin.reset();
        InputEvents on;
        on.noteOn (row.noteOnTime, 45);
        plugin.process (output, row.frames, &on);
        InputEvents off;
        off.noteOff (0, 45);
        plugin.process (output, 512, &off);
        EXPECT_LT (runFor (1.0), silence) << row.frames << " / " << row.noteOnTime;
    }
}

TEST_F (ClapProcess, AnEmptyBlockKeepsItsNotesForTheNextAndAppliesItsValuesAtOnce)
{
    const auto id = expectedClapId ("outputGain");
    InputEvents in;
    in.noteOn (0, 45).paramValue (0, id, -12.0);
    EXPECT_EQ (plugin.process (output, 0, &in), CLAP_PROCESS_CONTINUE);
    // No audio has been rendered yet, so the value must have been taken over by the call with zero
    // frames itself.
    EXPECT_DOUBLE_EQ (plugin.paramValue (id), -12.0);
    plugin.process (output, 512);
    EXPECT_GT (peakOf (output.left, 0, latency + 64), audible);
}

TEST_F (ClapProcess, MalformedOrForeignEventsAreIgnored)
{
    InputEvents in;
    auto foreign = InputEvents::note (CLAP_EVENT_NOTE_ON, 0, 45);
    // An event's type number has its CLAP meaning only in the core space, which is 0. The same
    // note-on in space 1 must not be read as a note.
    foreign.header.space_id = 1;
    auto truncated = InputEvents::note (CLAP_EVENT_NOTE_ON, 0, 45);
    // The size now covers the header alone, so the key and velocity behind it do not count as
    // present even though the memory is there.
    truncated.header.size = sizeof (clap_event_header_t);
    clap_event_midi_sysex_t emptySysex {};
    // The message stays zeroed apart from its header: a null buffer with size 0, which must not be
    // read for a first byte.
    emptySysex.header = quarlow::clap::makeEventHeader<clap_event_midi_sysex_t> (CLAP_EVENT_MIDI_SYSEX, 0);
    in.add (foreign).add (truncated).add (emptySysex);
    in.gesture (CLAP_EVENT_PARAM_GESTURE_BEGIN, 0, expectedClapId ("outputGain"));
    EXPECT_EQ (plugin.process (output, 2048, &in), CLAP_PROCESS_CONTINUE);
    EXPECT_LT (peakOf (output.left, 0, 2048), silence);
}

TEST_F (ClapProcess, ResetSilencesVoiceAndEffectTails)
{
    // A long reverb, so that a tail would ring for seconds.
    InputEvents setup;
    setup.paramValue (0, expectedClapId ("reverbEnable"), 1.0)
        .paramValue (0, expectedClapId ("reverbMix"), 0.5)
        .paramValue (0, expectedClapId ("reverbDecay"), 0.99)
        .noteOn (0, 45);
    plugin.process (output, 4096, &setup);
    InputEvents off;
    off.noteOff (0, 45);
    plugin.process (output, 512, &off);
    // Without this check the silence after the reset would prove little, as the tail might have
    // died away by itself.
    ASSERT_GT (runFor (0.5), audible) << "the tail should still ring without a reset";

    plugin.reset();
    plugin.process (output, 4096);
    EXPECT_LT (peakOf (output.left, 0, 4096), silence);
    EXPECT_LT (peakOf (output.right, 0, 4096), silence);

    // A key held through the reset does not come back, but new notes play.
    InputEvents held;
    held.noteOn (0, 45);
    plugin.process (output, 512, &held);
    plugin.reset();
    EXPECT_LT (runFor (0.5), silence);
    // The same event list is sent again, which shows that the reset ended the held key without
    // blocking a new press of it.
    plugin.process (output, 512, &held);
    EXPECT_GT (peakOf (output.left, 0, 512), audible);
}

TEST_F (ClapProcess, BlocksLongerThanThePreparedSizeAreProcessedInParts)
{
    // A host may announce up to 2^31 - 1 frames; the plug-in still prepares sensibly sized buffers.
    plugin.stopProcessing();
    plugin.deactivate();
    ASSERT_TRUE (plugin.activate (48000.0, 1, 2147483647u));
    ASSERT_TRUE (plugin.startProcessing());

    StereoOutput longOutput (20000);
    InputEvents in;
    // The note lies well into the long block. Its time counts from the start of the whole block,
    // so it has to be converted for the part in which it falls.
    in.noteOn (15000, 45);
    plugin.process (longOutput, 20000, &in);
    EXPECT_TRUE (allFiniteAndBounded (longOutput.left, 20000));
    EXPECT_LT (peakOf (longOutput.left, 0, 15000), silence);
    EXPECT_GT (peakOf (longOutput.left, 15000, 15000 + latency + 64), audible);
}

TEST_F (ClapProcess, ProcessingAllocatesNothing)
{
    const auto gain = expectedClapId ("outputGain");
    const auto cutoff = expectedClapId ("filterCutoff");
    // The lists are built ahead because building them allocates, which would otherwise be counted
    // against the plug-in.
    std::vector<std::unique_ptr<InputEvents>> blocks;
    for (int i = 0; i < 64; ++i)
    {
        auto in = std::make_unique<InputEvents>();
        // Times rise from at most 6 up to 300, in the order CLAP requires. The values move with
        // `i`, so the blocks differ: at 63 the gain is -9, the cutoff 3350, and the key 36 + 15 =
        // 51.
        in->noteOn (static_cast<std::uint32_t> (i % 7), 36 + i % 24)
            .paramValue (10, gain, -6.0 - i % 12)
            .paramValue (20, cutoff, 200.0 + 50.0 * i)
            .midi (30, 0xB0, 1, static_cast<std::uint8_t> (i))
            .midi (40, 0xE0, 0, static_cast<std::uint8_t> (64 + i % 32))
            .noteOff (200, -1)
            .choke (300, 36 + i % 24);
        blocks.push_back (std::move (in));
    }
    OutputEvents out (1024);
    clap_event_transport_t transport {};
    transport.header = quarlow::clap::makeEventHeader<clap_event_transport_t> (CLAP_EVENT_TRANSPORT, 0);
    transport.flags = CLAP_TRANSPORT_HAS_TEMPO | CLAP_TRANSPORT_IS_PLAYING | CLAP_TRANSPORT_HAS_BEATS_TIMELINE;
    transport.tempo = 128.0;

    // Warm up once, then count.
    plugin.process (output, 512, blocks[0].get(), &out, &transport);
    std::size_t allocations = 0;
    // The whole loop is one job on the audio thread with the guard inside it, so handing over the
    // job is not counted. processHere and reset are called directly, as the code is already on
    // that thread.
    plugin.audio.run ([&] {
        const quarlow::test::AllocationGuard guard;
        for (const auto& in : blocks)
        {
            out.clear();
            plugin.processHere (output, 512, in.get(), &out, &transport);
            plugin.plugin->reset (plugin.plugin);
        }
        allocations = guard.allocations();
    });
    EXPECT_EQ (allocations, 0u);
}

TEST_F (ClapProcess, TenThousandBlocksFromAnotherThreadThanTheOneThatActivated)
{
    std::thread audioThread ([&] {
        // The host must know its new audio thread before the first block, or its answers about
        // threads would not match the caller.
        host.setAudioThread (std::this_thread::get_id());
        InputEvents on, off;
        on.noteOn (3, 40);
        off.noteOff (5, 40);
        bool clean = true;
        for (int block = 0; block < 10000; ++block)
        {
            // 37 shares no factor with 256, so any 256 blocks in a row use each length from 1 to
            // 256 once. Block 0 has one frame, which puts its note-on at sample 3 past the end and
            // into the next block.
            const std::uint32_t frames = 1 + static_cast<std::uint32_t> (block * 37) % 256;
            const InputEvents* in = block % 50 == 0 ? &on : (block % 50 == 25 ? &off : nullptr);
            // The call to process stands to the left of `clean`, so later blocks are still
            // rendered after a failure instead of being skipped.
            clean = plugin.processHere (output, frames, in) == CLAP_PROCESS_CONTINUE && clean
                    && allFiniteAndBounded (output.left, frames) && allFiniteAndBounded (output.right, frames);
        }
        EXPECT_TRUE (clean);
    });
    audioThread.join();
    // The role goes back to the fixture's own audio thread once the other has been joined. Reading
    // the log after the join also avoids a race with that thread.
    host.setAudioThread (plugin.audio.id());
    EXPECT_TRUE (host.logLines().empty());
}
