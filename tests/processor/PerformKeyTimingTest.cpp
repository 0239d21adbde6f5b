// Keys from the host's MIDI reach the arpeggiator and the sequencer at their own sample, also when
// they fall inside a block: the same performance renders the same samples whatever the host's
// block size, and its notes start where the keys say.
#include "processor/QuarlowAudioProcessor.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int stepSamples = 6000; // a sixteenth at 120 BPM

// A host note message at an absolute sample of the performance.
struct Key
{
    int sample;
    int note;
    bool down;
};

// Where the voice starts a note (note -1: where its note ends), as the engine reports it.
struct Onset
{
    int sample;
    int note;
};

struct Performance
{
    const char* name;
    std::function<void (QuarlowAudioProcessor&)> setUp;
    std::vector<Key> keys; // in time order
    int length;
    std::vector<Onset> expected;
};

void setPlain (QuarlowAudioProcessor& p, const juce::String& id, float value)
{
    auto* parameter = p.apvts.getParameter (id);
    ASSERT_NE (parameter, nullptr) << id;
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}

void arpUpTwoOctaves (QuarlowAudioProcessor& p)
{
    setPlain (p, "performMode", 2.0f);
    setPlain (p, "arpMode", 0.0f);
    setPlain (p, "arpOctaves", 2.0f);
    setPlain (p, "arpGate", 0.5f);
}

// Eight steps of distinct neighbours, so each step is a new note; root 60.
void eightStepSequencer (QuarlowAudioProcessor& p, int holdRelease, bool retrigger)
{
    setPlain (p, "performMode", 1.0f);
    setPlain (p, "holdReleaseMode", static_cast<float> (holdRelease));
    setPlain (p, "seqRetrigger", retrigger ? 1.0f : 0.0f);
    setPlain (p, "patternRoot", 60.0f);
    const int notes[] = { 60, 62, 63, 65, 67, 68, 70, 71 };
    for (int i = 0; i < 8; ++i)
        p.setPatternStep (i, notes[i], false, false, 0.8f);
    p.setPatternLength (8);
}

struct Rendered
{
    std::vector<float> left, right;
    std::vector<int> noteAfterSample; // the engine's note after each block (every sample at block size 1)
};

Rendered render (const Performance& performance, int blockSize)
{
    QuarlowAudioProcessor processor;
    processor.setRateAndBufferSizeDetails (sampleRate, blockSize);
    processor.prepareToPlay (sampleRate, blockSize);
    setPlain (processor, "lfoSyncBpm", 120.0f);
    setPlain (processor, "arpRate", 4.0f);
    setPlain (processor, "patternSyncDiv", 4.0f);
    // A release that outlasts every pause between the keys: the voice sounds from the first key
    // to the end, so what the renders compare is the notes the keys start.
    setPlain (processor, "ampRelease", 1.0f);
    performance.setUp (processor);

    Rendered out;
    out.left.reserve (static_cast<size_t> (performance.length));
    out.right.reserve (static_cast<size_t> (performance.length));
    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    size_t nextKey = 0;
    for (int start = 0; start < performance.length; start += blockSize)
    {
        const int n = std::min (blockSize, performance.length - start);
        midi.clear();
        for (; nextKey < performance.keys.size() && performance.keys[nextKey].sample < start + n; ++nextKey)
        {
            const auto& key = performance.keys[nextKey];
            midi.addEvent (key.down ? juce::MidiMessage::noteOn (1, key.note, static_cast<juce::uint8> (100))
                                    : juce::MidiMessage::noteOff (1, key.note),
                           key.sample - start);
        }
        juce::AudioBuffer<float> view (buffer.getArrayOfWritePointers(), 2, 0, n);
        processor.processBlock (view, midi);
        out.left.insert (out.left.end(), view.getReadPointer (0), view.getReadPointer (0) + n);
        out.right.insert (out.right.end(), view.getReadPointer (1), view.getReadPointer (1) + n);
        out.noteAfterSample.insert (out.noteAfterSample.end(), static_cast<size_t> (n), processor.engine.getCurrentNote());
    }
    return out;
}

// The first sample where two renders part, or -1.
int firstDifference (const Rendered& a, const Rendered& b)
{
    for (size_t i = 0; i < a.left.size() && i < b.left.size(); ++i)
        if (a.left[i] != b.left[i] || a.right[i] != b.right[i])
            return static_cast<int> (i);
    return a.left.size() == b.left.size() ? -1 : static_cast<int> (std::min (a.left.size(), b.left.size()));
}

const Performance performances[] = {
    { "arp up over two octaves",
      arpUpTwoOctaves,
      { { 24000, 48, true }, { 30001, 55, true }, { 47999, 48, false }, { 47999, 55, false },
        { 60001, 52, true }, { 70000, 52, false } },
      80000,
      // Each key from silence starts the arpeggio at its own sample; 55 joins on the grid.
      { { 24000, 48 }, { 30000, 60 }, { 36000, 48 }, { 42000, 55 }, { 60001, 52 }, { 66001, 64 } } },
    { "sequencer with retrigger",
      [] (QuarlowAudioProcessor& p) { eightStepSequencer (p, 0, true); },
      { { 24000, 48, true }, { 40001, 55, true }, { 47999, 55, false }, { 59999, 48, false } },
      72000,
      // Step 0 one step after the first key; a new key restarts step 0 at its sample; the
      // release stops at its own sample.
      { { 30000, 48 }, { 36000, 50 }, { 40001, 55 }, { 46001, 57 }, { 52001, 51 }, { 59999, -1 } } },
    { "sequencer finishing its loop",
      [] (QuarlowAudioProcessor& p) { eightStepSequencer (p, 1, false); },
      { { 24000, 50, true }, { 47999, 50, false }, { 53999, 62, true }, { 71999, 62, false } },
      84000,
      // Released a sample before step 3: it plays as written; a key a sample before step 4
      // transposes it, its release a sample before step 7 ends that; the loop ends at its wrap.
      { { 30000, 50 }, { 48000, 65 }, { 54000, 69 }, { 66000, 72 }, { 72000, 71 }, { 78000, -1 } } },
    { "sequencer finishing its loop under a new key",
      [] (QuarlowAudioProcessor& p) { eightStepSequencer (p, 1, false); },
      { { 24000, 50, true }, { 47999, 50, false }, { 53999, 62, true }, { 100000, 62, false } },
      110000,
      // The key held through the wrap does not cancel the stop there; it starts the pattern
      // again at that sample, step 0 one step later.
      { { 30000, 50 }, { 48000, 65 }, { 54000, 69 }, { 72000, 73 }, { 78000, -1 }, { 84000, 62 }, { 90000, 64 } } },
    { "arp chord of three messages on one sample",
      [] (QuarlowAudioProcessor& p) {
          arpUpTwoOctaves (p);
          setPlain (p, "arpOctaves", 1.0f);
      },
      { { 24010, 60, true }, { 24010, 64, true }, { 24010, 67, true }, { 50000, 60, false },
        { 50000, 64, false }, { 50000, 67, false } },
      56000,
      // Starts once, from the whole chord.
      { { 24010, 60 }, { 30010, 64 }, { 36010, 67 }, { 42010, 60 }, { 48010, 64 } } },
};
} // namespace

TEST (PerformKeyTiming, MidBlockKeysRenderTheSameSamplesAtEveryBlockSizeAndStartOnTheirSample)
{
    for (const auto& performance : performances)
    {
        const auto reference = render (performance, 1);
        ASSERT_EQ (reference.left.size(), static_cast<size_t> (performance.length));

        for (const auto& onset : performance.expected)
        {
            const auto at = static_cast<size_t> (onset.sample);
            EXPECT_EQ (reference.noteAfterSample[at], onset.note) << performance.name << " at " << onset.sample;
            EXPECT_NE (reference.noteAfterSample[at - 1], onset.note) << performance.name << ": no change at " << onset.sample;
        }
        EXPECT_GT (*std::max_element (reference.left.begin(), reference.left.end()), 1.0e-3f) << performance.name;

        for (const int blockSize : { 17, 64, 333, 1024, 4096 })
            EXPECT_EQ (firstDifference (render (performance, blockSize), reference), -1)
                << performance.name << ", block size " << blockSize;
    }
}
