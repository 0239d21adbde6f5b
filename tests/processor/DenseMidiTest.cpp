// The processor's side of a host block with thousands of MIDI messages (what the VST3 and the
// standalone hand it as one buffer): every message acts at its own sample, so every note ends at
// its own note-off, and all-notes-off ends every held key.
#include "processor/QuarlowAudioProcessor.h"

#include <gtest/gtest.h>

namespace
{
constexpr int hostBlock = 512;


float peakOf (const juce::AudioBuffer<float>& buffer, int from, int to)
{
    return from < to ? buffer.getMagnitude (0, from, to - from) : 0.0f;
}
} // namespace

TEST (DenseMidi, EveryNoteEndsAtItsOwnNoteOffAmongTenThousandMessages)
{
    QuarlowAudioProcessor processor;
    processor.setRateAndBufferSizeDetails (48000.0, hostBlock);
    processor.prepareToPlay (48000.0, hostBlock);
    auto* release = processor.apvts.getParameter ("ampRelease");
    release->setValueNotifyingHost (0.0f);

    // Pitch bends on every sample, 10,000 messages in all, with three notes among them.
    const std::pair<int, int> notes[] = { { 20, 120 }, { 260, 330 }, { 420, 470 } };
    juce::MidiBuffer midi;
    for (int i = 0; i < 10000; ++i)
    {
        const int sample = i * hostBlock / 10000;
        for (const auto& [on, off] : notes)
        {
            if (sample == on && i * hostBlock % 10000 < hostBlock)
                midi.addEvent (juce::MidiMessage::noteOn (1, 45, 1.0f), sample);
            if (sample == off && i * hostBlock % 10000 < hostBlock)
                midi.addEvent (juce::MidiMessage::noteOff (1, 45), sample);
        }
        midi.addEvent (juce::MidiMessage::pitchWheel (1, 8192 + i % 32), sample);
    }
    ASSERT_GE (midi.getNumEvents(), 10000);

    juce::AudioBuffer<float> buffer (2, hostBlock);
    processor.processBlock (buffer, midi);
    const int latency = processor.getLatencySamples();
    for (size_t n = 0; n < std::size (notes); ++n)
    {
        const auto [on, off] = notes[n];
        const int nextOn = n + 1 < std::size (notes) ? notes[n + 1].first : hostBlock;
        EXPECT_GT (peakOf (buffer, on, off + latency), 1.0e-3f) << "note at " << on;
        EXPECT_LT (peakOf (buffer, off + latency + 200, nextOn), 1.0e-6f) << "note-off at " << off;
    }

    // Three keys, then all-notes-off among thousands more messages.
    juce::MidiBuffer chord;
    for (const int key : { 40, 43, 47 })
        chord.addEvent (juce::MidiMessage::noteOn (1, key, 1.0f), 0);
    for (int i = 0; i < 10000; ++i)
        chord.addEvent (juce::MidiMessage::controllerEvent (1, 74, i % 128), i * hostBlock / 10000);
    chord.addEvent (juce::MidiMessage::allNotesOff (1), 300);
    processor.processBlock (buffer, chord);
    EXPECT_GT (peakOf (buffer, 0, 300), 1.0e-3f);
    EXPECT_LT (peakOf (buffer, 300 + latency + 200, hostBlock), 1.0e-6f);
}
