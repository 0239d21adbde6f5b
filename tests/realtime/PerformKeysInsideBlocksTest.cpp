// The arpeggiator and the sequencer split the audio block at every host key. A scripted
// performance of keys inside blocks (chords on one sample, releases, all-notes-off) rendered at
// the block sizes hosts use must allocate nothing on the audio thread, stay finite, and give
// the same samples at every block size. In the realtime-sanitizer build any lock or allocation
// under processBlock aborts the run.
#include "RealtimeHarness.h"
#include "support/AllocationGuard.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace quarlow::test
{
namespace
{
constexpr double rate = 48000.0;
constexpr int length = 2 * 48000;

// The sample counts from the start of the whole performance, so one script serves every block
// size; render() turns it into an offset within a block.
struct TimedMessage
{
    int sample;
    juce::MidiMessage message;
};

// Keys every few hundred to few thousand samples, now and then three on one sample, every
// voice released now and then, and twice an all-notes-off controller.
std::vector<TimedMessage> scriptKeys (juce::int64 seed)
{
    juce::Random rng (seed);
    std::vector<TimedMessage> script;
    std::vector<int> held;
    // Each step moves on by 300 to 4299 samples, so the messages come out in time order, which
    // render() relies on to walk the script once.
    for (int at = 1000 + rng.nextInt (5000); at < length; at += 300 + rng.nextInt (4000))
    {
        const int kind = rng.nextInt (100);
        // With nothing held a key is played whatever the roll, so the release branch below never
        // draws an index from an empty list.
        if (kind < 45 || held.empty())
        {
            const int chord = rng.nextInt (4) == 0 ? 3 : 1;
            for (int k = 0; k < chord; ++k)
            {
                const int note = 36 + rng.nextInt (36);
                held.push_back (note);
                script.push_back ({ at, juce::MidiMessage::noteOn (1 + rng.nextInt (16), note, static_cast<juce::uint8> (1 + rng.nextInt (127))) });
            }
        }
        else if (kind < 90)
        {
            const auto index = static_cast<size_t> (rng.nextInt (static_cast<int> (held.size())));
            script.push_back ({ at, juce::MidiMessage::noteOff (1, held[index]) });
            held.erase (held.begin() + static_cast<std::ptrdiff_t> (index));
        }
        else if (kind < 97)
        {
            for (const int note : held)
                script.push_back ({ at, juce::MidiMessage::noteOff (1, note) });
            held.clear();
        }
        else
        {
            script.push_back ({ at, juce::MidiMessage::allNotesOff (1) });
            held.clear();
        }
    }
    return script;
}

// Values are in each parameter's own units, as setPlain() takes them. The test fills them by
// position, so the order of the fields matters.
struct Mode
{
    const char* name;
    float performMode, holdRelease, retrigger, arpMode, arpOctaves;
};

void setPlain (QuarlowAudioProcessor& p, const juce::String& id, float value)
{
    auto* parameter = p.apvts.getParameter (id);
    // An unknown id fails the test but returns only from this function, so render() goes on with
    // its remaining settings.
    ASSERT_NE (parameter, nullptr) << id;
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}

// Plays the script through a fresh processor, so nothing carries over from an earlier render, and
// returns left and right samples interleaved. Allocations are added to the caller's total. A bad
// sample ends the render before its block is stored, and the short result then trips the size
// checks in the test.
std::vector<float> render (const Mode& mode, const std::vector<TimedMessage>& script, int blockSize,
                           std::size_t& allocations)
{
    QuarlowAudioProcessor processor;
    processor.setRateAndBufferSizeDetails (rate, blockSize);
    processor.prepareToPlay (rate, blockSize);
    setPlain (processor, "lfoSyncBpm", 132.0f);
    // A release that outlasts the pauses between keys: the renders compare the notes they play.
    setPlain (processor, "ampRelease", 1.0f);
    setPlain (processor, "performMode", mode.performMode);
    setPlain (processor, "holdReleaseMode", mode.holdRelease);
    setPlain (processor, "seqRetrigger", mode.retrigger);
    setPlain (processor, "arpMode", mode.arpMode);
    setPlain (processor, "arpOctaves", mode.arpOctaves);
    setPlain (processor, "arpRate", 5.0f);
    // Steps 4, 9 and 14 get -1, the others a value from 48 to 60: step 3 gives 48 + 21 % 13 = 56.
    for (int i = 0; i < 16; ++i)
        processor.setPatternStep (i, i % 5 == 4 ? -1 : 48 + (i * 7) % 13, i % 6 == 5, i % 4 == 0, 0.7f);
    processor.setPatternLength (11);

    std::vector<float> out;
    out.reserve (static_cast<size_t> (length) * 2);
    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    midi.ensureSize (4096);
    size_t next = 0;
    for (int start = 0; start < length; start += blockSize)
    {
        // The last block is cut short so that every render has the same length: at 4096 samples,
        // 23 full blocks leave 1792.
        const int n = std::min (blockSize, length - start);
        midi.clear();
        // A message at sample 5000 lands at offset 904 of the second 4096-sample block, but at
        // offset 5 of the sixteenth 333-sample block.
        for (; next < script.size() && script[next].sample < start + n; ++next)
            midi.addEvent (script[next].message, script[next].sample - start);

        juce::AudioBuffer<float> view (buffer.getArrayOfWritePointers(), 2, 0, n);
        {
            // Only processBlock is counted; filling the MIDI buffer and collecting the output
            // allocate on the test's own account.
            const AllocationGuard guard;
            processor.processBlock (view, midi);
            allocations += guard.allocations();
        }
        if (const auto fault = findNonFiniteOrDenormal (view); fault.found())
        {
            ADD_FAILURE() << mode.name << ", block " << blockSize << ": " << fault.describe() << " at " << start;
            return out;
        }
        for (int i = 0; i < n; ++i)
        {
            out.push_back (view.getSample (0, i));
            out.push_back (view.getSample (1, i));
        }
    }
    return out;
}
} // namespace

TEST (PerformKeysInsideBlocks, SameSamplesAtEveryBlockSizeWithoutAllocating)
{
    const Mode modes[] = {
        { "arp up over two octaves", 2.0f, 0.0f, 0.0f, 0.0f, 2.0f },
        { "arp up-down over three octaves", 2.0f, 0.0f, 0.0f, 2.0f, 3.0f },
        { "sequencer with retrigger", 1.0f, 0.0f, 1.0f, 0.0f, 1.0f },
        { "sequencer finishing its loop", 1.0f, 1.0f, 0.0f, 0.0f, 1.0f },
    };
    const auto script = scriptKeys (27);
    ASSERT_GT (script.size(), 30u);

    std::size_t allocations = 0;
    for (const auto& mode : modes)
    {
        const auto reference = render (mode, script, 4096, allocations);
        ASSERT_EQ (reference.size(), static_cast<size_t> (length) * 2) << mode.name;
        // Silent renders would agree with each other at every block size, so the reference has to
        // be heard first.
        EXPECT_GT (*std::max_element (reference.begin(), reference.end()), 1.0e-2f) << mode.name << " played nothing";
        for (const int blockSize : { 1, 17, 64, 333, 1024 })
        {
            const auto other = render (mode, script, blockSize, allocations);
            ASSERT_EQ (other.size(), reference.size()) << mode.name << ", block " << blockSize;
            // The comparison is exact, with no tolerance. Only the first range's end is given, so
            // the sizes must already be known to match.
            const auto parted = std::mismatch (other.begin(), other.end(), reference.begin());
            // Halving turns an interleaved index into a sample position: index 4001 is the right
            // channel at 2000.
            EXPECT_TRUE (parted.first == other.end())
                << mode.name << ", block " << blockSize << ": renders part at sample "
                << (parted.first - other.begin()) / 2;
        }
    }
    EXPECT_EQ (allocations, 0u) << "allocations on the audio thread";
}
} // namespace quarlow::test
