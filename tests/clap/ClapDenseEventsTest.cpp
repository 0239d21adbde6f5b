// Blocks that carry more events than the MIDI buffer holds at once: tens of thousands of pitch
// bends, a controller on every sample, thousands of events on one sample. Every event reaches the
// processor at its own sample, so every note ends at its own note-off and the host's wildcard
// note-off still ends everything.
#include "ModulePlugin.h"
#include "ParameterIdsForTests.h"
#include "RecordingProcessor.h"
#include "WrappedProcessor.h"
#include "clap/ClapJuceWrapper.h"

#include <gtest/gtest.h>

#include <array>
#include <tuple>

using namespace quarlow::clap_test;

namespace
{
// One MIDI message at its sample within the host's block.
struct Delivered
{
    std::uint32_t sample;
    std::array<std::uint8_t, 3> bytes;

    bool operator== (const Delivered& other) const { return std::tie (sample, bytes) == std::tie (other.sample, other.bytes); }
};

std::ostream& operator<< (std::ostream& stream, const Delivered& d)
{
    return stream << "@" << d.sample << " " << int (d.bytes[0]) << "/" << int (d.bytes[1]) << "/" << int (d.bytes[2]);
}

// A block's events as the host sends them (in time order), and as the processor must receive them.
struct DenseBlock
{
    InputEvents in;
    std::vector<Delivered> expected;

    void midi (std::uint32_t sample, std::uint8_t b0, std::uint8_t b1, std::uint8_t b2)
    {
        in.midi (sample, b0, b1, b2);
        expected.push_back ({ sample, { b0, b1, b2 } });
    }
    void noteOn (std::uint32_t sample, int key, int channel = 0)
    {
        in.noteOn (sample, key, 1.0, channel);
        expected.push_back ({ sample, { static_cast<std::uint8_t> (0x90 | channel), static_cast<std::uint8_t> (key), 127 } });
    }
    void noteOff (std::uint32_t sample, int key, int channel = 0)
    {
        in.noteOff (sample, key, 0.0, channel);
        expected.push_back ({ sample, { static_cast<std::uint8_t> (0x80 | channel), static_cast<std::uint8_t> (key), 0 } });
    }
    // A pitch bend that moves with each event, so that a lost or reordered one shows.
    void bend (std::uint32_t sample, int i) { midi (sample, 0xE0, static_cast<std::uint8_t> (i & 0x7F), static_cast<std::uint8_t> ((i >> 7) & 0x7F)); }
};

// 10,000 events in a block of 512: pitch bends on every sample, with notes starting and ending
// among them, the last of them far past the point where the buffer first fills up.
void tenThousandEventsIn512 (DenseBlock& block)
{
    const std::pair<std::uint32_t, std::uint32_t> notes[] = { { 20, 120 }, { 260, 330 }, { 420, 470 } };
    constexpr int bends = 10000 - 6;
    int i = 0;
    for (std::uint32_t sample = 0; sample < 512; ++sample)
    {
        for (const auto& [on, off] : notes)
        {
            if (sample == on)
                block.noteOn (sample, 45);
            if (sample == off)
                block.noteOff (sample, 45);
        }
        const int count = bends / 512 + (sample < bends % 512 ? 1 : 0);
        for (int n = 0; n < count; ++n)
            block.bend (sample, i++);
    }
}

// A controller on every sample of an 8192-sample block, with notes among them.
void controllerEverySampleOf8192 (DenseBlock& block)
{
    for (std::uint32_t sample = 0; sample < 8192; ++sample)
    {
        if (sample == 1000 || sample == 5000)
            block.noteOn (sample, sample == 1000 ? 41 : 45);
        block.midi (sample, 0xB0, 74, static_cast<std::uint8_t> (sample & 0x7F));
        if (sample == 2000 || sample == 7000)
            block.noteOff (sample, sample == 2000 ? 41 : 45);
    }
}

// Thousands of events on one sample: the buffer fills up with nothing of the block played yet.
void eightThousandEventsOnOneSample (DenseBlock& block)
{
    block.noteOn (100, 50);
    for (int i = 0; i < 8000; ++i)
        block.bend (100, i);
    block.noteOff (100, 50);
    block.noteOn (100, 52);
}

struct ClapDenseEventsRecording : public testing::Test
{
    // Every message the processor received since the last call, at its sample within the host's
    // block; and the number of samples the processor was handed.
    std::vector<Delivered> delivered (std::uint32_t* samples = nullptr)
    {
        std::vector<Delivered> result;
        std::uint32_t start = 0;
        for (const auto& block : processor.blocks)
        {
            for (size_t m = 0; m < block.midi.size(); ++m)
            {
                const auto& message = block.midi[m];
                Delivered d { start + static_cast<std::uint32_t> (block.positions[m]), {} };
                for (int b = 0; b < std::min (3, message.getRawDataSize()); ++b)
                    d.bytes[static_cast<size_t> (b)] = message.getRawData()[b];
                result.push_back (d);
            }
            start += static_cast<std::uint32_t> (block.numSamples);
        }
        if (samples != nullptr)
            *samples = start;
        processor.blocks.clear();
        return result;
    }

    Wrapped<RecordingProcessor> wrapped { std::make_unique<RecordingProcessor>() };
    TestHost& host = wrapped.host;
    RecordingProcessor& processor = *wrapped.processor;
    PluginUnderTest& plugin = *wrapped.plugin;
    StereoOutput output;
};
} // namespace

TEST_F (ClapDenseEventsRecording, EveryEventOfADenseBlockArrivesAtItsOwnSample)
{
    struct Row
    {
        const char* name;
        void (*make) (DenseBlock&);
        std::uint32_t frames;
    };
    const Row rows[] = {
        { "10,000 events in 512 samples", tenThousandEventsIn512, 512 },
        { "a controller on every sample of 8192", controllerEverySampleOf8192, 8192 },
        { "8,000 events on one sample", eightThousandEventsOnOneSample, 256 },
    };
    plugin.start (48000.0, 8192);
    for (const auto& row : rows)
    {
        DenseBlock block;
        row.make (block);
        ASSERT_GT (block.expected.size() * 9, static_cast<size_t> (ClapJuceWrapper::midiReserveBytes)) << row.name;
        plugin.process (output, row.frames, &block.in);

        std::uint32_t samples = 0;
        const auto received = delivered (&samples);
        EXPECT_EQ (samples, row.frames) << row.name;
        ASSERT_EQ (received.size(), block.expected.size()) << row.name;
        EXPECT_EQ (received, block.expected) << row.name;
        EXPECT_EQ (output.left[0], processor.outputValue) << row.name;
        EXPECT_EQ (output.left[row.frames - 1], processor.outputValue) << row.name;
        EXPECT_TRUE (host.logLines().empty()) << row.name;
    }
}

TEST_F (ClapDenseEventsRecording, EventsPastTheEndOfABlockAreNeverLostEither)
{
    // More events than the buffer holds, all at the block's end: they play before the next block.
    plugin.start();
    DenseBlock block;
    block.noteOn (64, 45);
    for (int i = 0; i < 9000; ++i)
        block.bend (64 + static_cast<std::uint32_t> (i / 100), i);
    block.noteOff (200, 45);
    plugin.process (output, 64, &block.in);
    plugin.process (output, 64);

    const auto received = delivered();
    ASSERT_EQ (received.size(), block.expected.size());
    for (size_t i = 0; i < received.size(); ++i)
        ASSERT_EQ (received[i].bytes, block.expected[i].bytes) << i;
}

TEST_F (ClapDenseEventsRecording, AWildcardNoteOffAfterAFullBufferEndsEveryKey)
{
    // Keys on four channels, one of them played as MIDI; then the buffer fills up with bends, and
    // the host's wildcard (key -1, channel -1) comes last.
    plugin.start();
    DenseBlock block;
    const std::pair<int, int> keys[] = { { 0, 40 }, { 0, 43 }, { 3, 47 }, { 9, 50 }, { 15, 127 } };
    for (const auto& [channel, key] : keys)
        block.noteOn (0, key, channel);
    block.midi (1, 0x92, 60, 100);
    for (int i = 0; i < 9000; ++i)
        block.bend (2 + static_cast<std::uint32_t> (i / 20), i);
    block.in.noteOff (500, -1, 0.0, -1);
    plugin.process (output, 512, &block.in);

    std::vector<std::pair<int, int>> released;
    for (const auto& message : delivered())
        if ((message.bytes[0] & 0xF0) == 0x80)
        {
            EXPECT_EQ (message.sample, 500u);
            released.emplace_back (message.bytes[0] & 0x0F, message.bytes[1]);
        }
    const std::vector<std::pair<int, int>> expected = { { 0, 40 }, { 0, 43 }, { 2, 60 }, { 3, 47 }, { 9, 50 }, { 15, 127 } };
    EXPECT_EQ (released, expected);

    // Nothing is left held: a second wildcard has nothing to end.
    InputEvents again;
    again.noteOff (0, -1, 0.0, -1);
    plugin.process (output, 64, &again);
    EXPECT_TRUE (delivered().empty());
}

//==============================================================================
// The real synth through the loaded module.
namespace
{
struct ClapDenseEvents : public testing::Test, public PlayingModulePlugin
{
    void SetUp() override
    {
        start (8192);
        // A release as short as it goes, so that a note is silent soon after its note-off.
        InputEvents shortRelease;
        shortRelease.paramValue (0, expectedClapId ("ampRelease"), 0.001);
        plugin.process (output, 64, &shortRelease);
    }

    // Sounding from just after each note-on to its note-off; silent from a little after each
    // note-off to the next note-on.
    void expectNotesOnTheirSamples (const std::vector<std::pair<std::uint32_t, std::uint32_t>>& notes, std::uint32_t frames,
                                    const char* name)
    {
        constexpr std::uint32_t releaseRoom = 200;
        for (size_t n = 0; n < notes.size(); ++n)
        {
            const auto [on, off] = notes[n];
            EXPECT_GT (peakOf (output.left, on + latency, off + latency), audible) << name << ", note at " << on;
            const auto nextOn = n + 1 < notes.size() ? notes[n + 1].first : frames;
            EXPECT_LT (peakOf (output.left, off + latency + releaseRoom, nextOn), silence) << name << ", note-off at " << off;
        }
        EXPECT_LT (peakOf (output.left, 0, notes.front().first), silence) << name;
    }
};
} // namespace

TEST_F (ClapDenseEvents, EveryNoteEndsAtItsOwnNoteOffAmongThousandsOfEvents)
{
    DenseBlock dense;
    tenThousandEventsIn512 (dense);
    plugin.process (output, 512, &dense.in);
    expectNotesOnTheirSamples ({ { 20, 120 }, { 260, 330 }, { 420, 470 } }, 512, "10,000 events in 512");
    EXPECT_LT (runFor (0.5), silence);

    DenseBlock controllers;
    controllerEverySampleOf8192 (controllers);
    plugin.process (output, 8192, &controllers.in);
    expectNotesOnTheirSamples ({ { 1000, 2000 }, { 5000, 7000 } }, 8192, "a controller on every sample of 8192");
    EXPECT_LT (runFor (0.5), silence);
    EXPECT_TRUE (host.logLines().empty());
}

TEST_F (ClapDenseEvents, AWildcardNoteOffSilencesEverythingAfterThousandsOfEvents)
{
    // A key held from an earlier block, keys started among the bends on other channels, and a
    // note-off of the first key past the point where the buffer fills up; then the wildcard.
    InputEvents first;
    first.noteOn (0, 45);
    plugin.process (output, 512, &first);

    InputEvents dense;
    int i = 0;
    for (std::uint32_t sample = 0; sample < 512; ++sample)
    {
        if (sample == 100)
            dense.noteOn (sample, 48, 0.8, 3);
        if (sample == 200)
            dense.midi (sample, 0x95, 52, 90);
        if (sample == 300)
            dense.noteOff (sample, 45);
        for (int n = 0; n < 20; ++n, ++i)
            dense.midi (sample, 0xE0, static_cast<std::uint8_t> (i & 0x7F), 64);
    }
    plugin.process (output, 512, &dense);
    EXPECT_GT (runFor (0.2), audible);

    InputEvents all;
    all.noteOff (0, -1, 0.0, -1);
    plugin.process (output, 512, &all);
    EXPECT_LT (runFor (0.5), silence);
}
