// One block of the voice: rendered in stretches between the performance layer's events and the
// host's MIDI, so that each takes effect at its own sample.
#include "processor/perform/PerformanceGenerator.h"
#include "processor/perform/PerformEventWriter.h"
#include "QuarlowAudioProcessor.h"

namespace
{
// Note-ons and note-offs, and the all-notes-off and all-sound-off controllers: the messages
// that change the held keys the arpeggiator and the sequencer play from. Read from the raw
// bytes, so that looking ahead costs no message object.
bool changesHeldKeys (const juce::MidiMessageMetadata& m) noexcept
{
    if (m.data == nullptr || m.numBytes < 1)
        return false;
    const int status = m.data[0] & 0xf0;
    if (status == 0x80 || status == 0x90)
        return true;
    return status == 0xb0 && m.numBytes >= 2 && (m.data[1] == 120 || m.data[1] == 123);
}
} // namespace

void QuarlowAudioProcessor::renderWithEvents (juce::AudioBuffer<float>& buffer, const juce::MidiBuffer& midi,
                                              int numSamples, bool splitAtKeys) noexcept
{
    // The performance events of a block come in one list of 64, written in stretches. While the
    // arpeggiator or the sequencer plays, a stretch ends at each host message that changes the
    // held keys: the layer plays up to that sample from the keys as they stood, the message
    // changes them, and the layer goes on from the same sample. So a key starts the arpeggio at
    // its own sample, whatever the host's block size, and keys on one sample act together.
    quarlow::PerformEventBlock events;
    quarlow::PerformEventWriter writer (events);
    int numEvents = 0;
    int generatedTo = 0;
    const auto generateUpTo = [&] (int end) {
        if (end <= generatedTo)
            return;
        writer.beginStretch (generatedTo);
        numEvents = quarlow::generatePerformEvents (performState, end - generatedTo, heldNotes.notes(),
                                                    heldNotes.count(), writer);
        generatedTo = end;
    };
    const auto clampPosition = [numSamples] (int position) { return juce::jlimit (0, numSamples, position); };
    const auto nextKeyChangeFrom = [&] (juce::MidiBufferIterator it) {
        for (; it != midi.end(); ++it)
            if (changesHeldKeys (*it))
                return clampPosition ((*it).samplePosition);
        return numSamples;
    };

    // Every position is clamped to the block. At equal positions the performance events come
    // before the host's MIDI; only where the block is split at keys do the keys of a sample
    // act before the events generated from that sample on.
    int pos = 0;
    int next = 0;
    const auto renderUpTo = [&] (int position) {
        const int at = clampPosition (position);
        if (at > pos)
        {
            engineAtRest = false;
            engine.renderVoice (buffer, pos, at - pos);
            pos = at;
        }
    };
    const auto dispatchPerformEventsUpTo = [&] (int position) {
        while (next < numEvents && clampPosition (events[static_cast<size_t> (next)].sampleOffset) <= position)
        {
            renderUpTo (events[static_cast<size_t> (next)].sampleOffset);
            dispatchPerformEvent (events[static_cast<size_t> (next++)]);
        }
    };

    generateUpTo (splitAtKeys ? nextKeyChangeFrom (midi.begin()) : numSamples);
    for (auto it = midi.begin(); it != midi.end(); ++it)
    {
        const auto metadata = *it;
        const int at = clampPosition (metadata.samplePosition);
        dispatchPerformEventsUpTo (at);
        renderUpTo (at);
        // Only channel messages play the synth. A longer one (system exclusive) is left alone:
        // made into a message, its bytes would be copied to the heap on this thread.
        if (metadata.numBytes <= 3)
            handleMidiMessage (metadata.getMessage());
        if (splitAtKeys && changesHeldKeys (metadata))
        {
            auto after = it;
            generateUpTo (nextKeyChangeFrom (++after));
        }
    }
    generateUpTo (numSamples);
    dispatchPerformEventsUpTo (numSamples);
    renderUpTo (numSamples);
}

void QuarlowAudioProcessor::dispatchPerformEvent (const PerformEvent& event) noexcept
{
    engineAtRest = false;
    if (event.kind == PerformEvent::noteOn)
        engine.noteOn (juce::jlimit (0, 127, static_cast<int> (event.note)), juce::jlimit (0.05f, 1.0f, event.velocity), false);
    else
        engine.noteOff();
}
