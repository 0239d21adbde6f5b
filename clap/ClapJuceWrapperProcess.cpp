// The process call: host events into MIDI and parameter changes, the host's buffers into one
// processor block, and the play head that the processor reads meanwhile.
#include "ClapJuceWrapper.h"

#include "MidiConversion.h"

#include <cstring>
#include <limits>

namespace
{
constexpr int maxChannels = 128;

int samplePositionOf (const clap_event_header_t& event, std::uint32_t offset) noexcept
{
    const auto position = static_cast<std::int64_t> (event.time) - static_cast<std::int64_t> (offset);
    return static_cast<int> (juce::jlimit<std::int64_t> (0, std::numeric_limits<int>::max(), position));
}

std::uint8_t statusByte (int type, int channel) noexcept { return static_cast<std::uint8_t> (type | (channel & 0x0F)); }

// Data bytes have the top bit clear; a channel message with one set is not MIDI. Passed on, a
// note-off of key 188 would be skipped by the synth (no such key) while the keys held here took it
// as key 60, and key 60 would sound on past the host's release of every key.
bool isWellFormedChannelMessage (const std::uint8_t (&data)[3]) noexcept
{
    const int type = data[0] & 0xF0;
    if (data[0] < 0x80 || type == 0xF0)
        return true; // not a channel message: the framework reads it by its own rules
    const bool twoDataBytes = type != 0xC0 && type != 0xD0;
    return (data[1] & 0x80) == 0 && (! twoDataBytes || (data[2] & 0x80) == 0);
}
} // namespace

clap_process_status ClapJuceWrapper::process (const clap_process_t* processData) noexcept QUARLOW_NONBLOCKING
{
    const auto& p = *processData;
    audioThread.store (juce::Thread::getCurrentThreadId(), std::memory_order_relaxed);
    flushUiParamChanges (p.out_events);

    const auto* in = p.in_events;
    const std::uint32_t numEvents = (in != nullptr && in->size != nullptr && in->get != nullptr) ? in->size (in) : 0;
    std::uint32_t next = 0;
    const std::uint32_t frames = p.frames_count;
    const double rate = getActiveSampleRate();

    if (frames == 0)
        transport.store (p.transport, rate);

    // Normally one part, the whole block; a block longer than the processor was prepared for is
    // processed in parts, each with its own events and its own share of the time line. A part
    // whose MIDI fills the buffer is cut short where it overflows (playMidiSoFar).
    currentProcess = &p;
    for (std::uint32_t start = 0; start < frames; start = partEnd)
    {
        partStart = start;
        partEnd = start + std::min (frames - start, std::max<std::uint32_t> (1, preparedBlockSize));
        transport.store (p.transport, rate, partStart);

        for (; next < numEvents; ++next)
        {
            const auto* event = in->get (in, next);
            if (event != nullptr && event->time >= partEnd)
                break;
            processEvent (event, partStart);
        }

        renderPart (p, partStart, partEnd - partStart);
        pushProducedMidi (p.out_events, partStart);
        midiBuffer.clear();
    }

    // Events at or past the end of the block: their values take effect now, their MIDI plays at
    // the start of the next block, ahead of that block's own events (at its own offset past the
    // end, a note-on would follow a note-off that the next block starts with, and stick).
    partStart = partEnd = frames;
    for (; next < numEvents; ++next)
        if (const auto* event = in->get (in, next))
            processEvent (event, event->time);
    currentProcess = nullptr;

    return CLAP_PROCESS_CONTINUE;
}

void ClapJuceWrapper::renderPart (const clap_process_t& p, std::uint32_t start, std::uint32_t length) noexcept
{
    float* channels[maxChannels] {};
    int numChannels = 0;

    if (p.audio_outputs != nullptr)
        for (std::uint32_t port = 0; port < p.audio_outputs_count; ++port)
        {
            const auto& buffer = p.audio_outputs[port];
            if (buffer.data32 == nullptr)
                continue;
            for (std::uint32_t c = 0; c < buffer.channel_count && numChannels < maxChannels; ++c)
                if (buffer.data32[c] != nullptr)
                    channels[numChannels++] = buffer.data32[c] + start;
        }

    // Inputs share the outputs' channel numbers; they are copied across unless the host processes
    // in place. The host's input memory is read-only, so inputs beyond the outputs are not used.
    if (p.audio_inputs != nullptr)
    {
        int index = 0;
        for (std::uint32_t port = 0; port < p.audio_inputs_count; ++port)
        {
            const auto& buffer = p.audio_inputs[port];
            if (buffer.data32 == nullptr)
                continue;
            for (std::uint32_t c = 0; c < buffer.channel_count && index < numChannels; ++c, ++index)
            {
                const float* source = buffer.data32[c] != nullptr ? buffer.data32[c] + start : nullptr;
                if (source != nullptr && source != channels[index])
                    std::memcpy (channels[index], source, sizeof (float) * length);
            }
        }
    }

    juce::AudioBuffer<float> audio (channels, numChannels, static_cast<int> (length));
    if (processor->isSuspended())
        audio.clear();
    else
        processor->processBlock (audio, midiBuffer);
}

bool ClapJuceWrapper::playMidiSoFar (int& position) noexcept
{
    // Only the processor can take what the buffer holds; inactive, it has no buffers to play into.
    if (! isActive())
        return false;

    if (currentProcess != nullptr)
    {
        // Up to the sample of the message that did not fit; the rest of the part follows from
        // there, with its share of the time line.
        const auto length = static_cast<std::uint32_t> (juce::jlimit<std::int64_t> (0, partEnd - partStart, position));
        renderPart (*currentProcess, partStart, length);
        pushProducedMidi (currentProcess->out_events, partStart);
        partStart += length;
        position -= static_cast<int> (length);
        transport.store (currentProcess->transport, getActiveSampleRate(), partStart);
    }
    else
    {
        // A flush has no audio: the processor takes the messages in a block of no samples.
        float unused = 0.0f;
        float* channels[] { &unused, &unused };
        juce::AudioBuffer<float> audio (channels, 2, 0);
        if (! processor->isSuspended())
            processor->processBlock (audio, midiBuffer);
    }
    midiBuffer.clear();
    return true;
}

void ClapJuceWrapper::pushProducedMidi (const clap_output_events_t* out, std::uint32_t start) noexcept
{
    if (out == nullptr || out->try_push == nullptr || ! processor->producesMidi())
        return;
    for (const auto metadata : midiBuffer)
    {
        if (metadata.numBytes != 3)
            continue;
        clap_event_midi_t event {};
        event.header = quarlow::clap::makeEventHeader<clap_event_midi_t> (
            CLAP_EVENT_MIDI, start + static_cast<std::uint32_t> (std::max (0, metadata.samplePosition)));
        event.port_index = 0;
        std::memcpy (event.data, metadata.data, 3);
        out->try_push (out, &event.header);
    }
}

//==============================================================================
void ClapJuceWrapper::processEvent (const clap_event_header_t* event, std::uint32_t offset) noexcept
{
    if (event == nullptr || event->space_id != CLAP_CORE_EVENT_SPACE_ID)
        return;

    const int position = samplePositionOf (*event, offset);
    switch (event->type)
    {
        case CLAP_EVENT_NOTE_ON:
        case CLAP_EVENT_NOTE_OFF:
        case CLAP_EVENT_NOTE_CHOKE:
            processNoteEvent (*event, position);
            break;
        case CLAP_EVENT_PARAM_VALUE:
            // An event shorter than its type says would be read past its end.
            if (event->size >= sizeof (clap_event_param_value_t))
                applyHostParamValue (*reinterpret_cast<const clap_event_param_value_t*> (event));
            break;
        case CLAP_EVENT_MIDI:
        case CLAP_EVENT_MIDI_SYSEX:
            processMidiEvent (*event, position);
            break;
        default:
            break;
    }
}

void ClapJuceWrapper::processNoteEvent (const clap_event_header_t& event, int position) noexcept
{
    if (event.size < sizeof (clap_event_note_t))
        return;
    const auto& note = reinterpret_cast<const clap_event_note_t&> (event);
    const int key = note.key;
    const int channel = midi_conversion::channelFor (note.channel);
    const int channelFilter = note.channel < 0 ? -1 : channel;
    // With no key named, a note id names the one note that the host started with that id.
    const std::int32_t noteIdFilter = key == -1 ? note.note_id : -1;
    const auto keepReleased = [this] (int c, int k) { releasedKeys.noteOn (c, k, heldKeys.noteIdOf (c, k)); };

    // A key counts as released only once its note-off is in the buffer. The position is shared:
    // when the buffer fills up part way through a wildcard, it is played up to here and the
    // remaining note-offs follow at the same sample.
    const auto noteOff = [this, &position] (int c, int k, std::uint8_t velocity) {
        const std::uint8_t bytes[] { statusByte (0x80, c), static_cast<std::uint8_t> (k), velocity };
        return addMidi (bytes, 3, position);
    };

    switch (event.type)
    {
        case CLAP_EVENT_NOTE_ON:
        {
            // A note-on must name its key; -1 or anything past 127 is not a note.
            if (key < 0 || key > 127)
                return;
            const std::uint8_t bytes[] { statusByte (0x90, channel), static_cast<std::uint8_t> (key),
                                         midi_conversion::noteOnVelocityFor (note.velocity) };
            if (addMidi (bytes, 3, position))
            {
                heldKeys.noteOn (channel, key, note.note_id);
                releasedKeys.clear(); // the new note takes the voice from any release still sounding
            }
            return;
        }
        case CLAP_EVENT_NOTE_OFF:
        {
            const auto velocity = midi_conversion::velocityFor (note.velocity);
            if (key == -1)
            {
                // The wildcard: release every key the host holds on the matching channels (or
                // only the note of the given id).
                heldKeys.releaseMatching (channelFilter, -1, [&] (int c, int k) {
                    if (! noteOff (c, k, velocity))
                        return false;
                    keepReleased (c, k);
                    return true;
                }, noteIdFilter);
            }
            else if (key >= 0 && key <= 127)
            {
                if (noteOff (channel, key, velocity))
                    heldKeys.releaseMatching (channelFilter, key, keepReleased);
            }
            return;
        }
        case CLAP_EVENT_NOTE_CHOKE:
        {
            if (key > 127 || key < -1)
                return;
            // Only a choke of every note, or of a key held or still ringing out its release, is
            // about the voice: a choke of any other key must not cut what sounds (the processor
            // takes all-sound-off as the end of the whole performance, latch and pattern too).
            bool matched = key == -1 && note.channel < 0 && noteIdFilter < 0;
            heldKeys.releaseMatching (channelFilter, key, [&] (int c, int k) {
                matched = true;
                return noteOff (c, k, 0);
            }, noteIdFilter);
            releasedKeys.releaseMatching (channelFilter, key, [&matched] (int, int) { matched = true; }, noteIdFilter);
            // With nothing left held, whatever still sounds is what the choke meant: silence it at
            // once rather than let it ring out its release.
            if (matched && ! heldKeys.anyHeld())
            {
                const std::uint8_t allSoundOff[] { statusByte (0xB0, channel), 120, 0 };
                if (addMidi (allSoundOff, 3, position))
                    releasedKeys.clear();
            }
            return;
        }
        default:
            return;
    }
}

void ClapJuceWrapper::processMidiEvent (const clap_event_header_t& event, int position) noexcept
{
    if (event.type == CLAP_EVENT_MIDI)
    {
        if (event.size < sizeof (clap_event_midi_t))
            return;
        const auto& midi = reinterpret_cast<const clap_event_midi_t&> (event);
        if (! isWellFormedChannelMessage (midi.data) || ! addMidi (midi.data, 3, position))
            return;

        // Notes played as MIDI are held like note events, so a wildcard note-off releases them too.
        const int type = midi.data[0] & 0xF0;
        const int channel = midi.data[0] & 0x0F;
        const int key = midi.data[1] & 0x7F;
        if (type == 0x90 && midi.data[2] > 0)
        {
            heldKeys.noteOn (channel, key);
            releasedKeys.clear();
        }
        else if (type == 0x80 || type == 0x90)
        {
            heldKeys.releaseMatching (channel, key, [this] (int c, int k) { releasedKeys.noteOn (c, k); });
        }
        else if (type == 0xB0 && (midi.data[1] == 120 || midi.data[1] == 123))
        {
            heldKeys.clear();
            releasedKeys.clear();
        }
        return;
    }

    if (event.size < sizeof (clap_event_midi_sysex_t))
        return;
    const auto& sysex = reinterpret_cast<const clap_event_midi_sysex_t&> (event);
    // System exclusive bytes only: others would reach the synth as a channel message, and one
    // cut short (a lone note-on status) would be read on from bytes that were never written.
    if (sysex.buffer != nullptr && sysex.size > 0 && sysex.size <= longestSysexBytes && sysex.buffer[0] == 0xF0)
        addMidi (sysex.buffer, static_cast<int> (sysex.size), position);
}

bool ClapJuceWrapper::addMidi (const std::uint8_t* bytes, int size, int& position) noexcept
{
    // Each entry takes its bytes plus a position and a length. The buffer was reserved at
    // activation and must not grow here: when it is full, what it holds is played first and the
    // message goes into the emptied buffer, so no event is lost however many a block carries.
    const auto needed = static_cast<size_t> (size) + sizeof (std::int32_t) + sizeof (std::uint16_t);
    const auto fits = [&] { return static_cast<size_t> (midiBuffer.data.size()) + needed <= midiCapacityBytes; };
    if (! fits() && ! (playMidiSoFar (position) && fits()))
        return false;
    return midiBuffer.addEvent (bytes, size, position);
}

juce::Optional<juce::AudioPlayHead::PositionInfo> ClapJuceWrapper::getPosition() const
{
    return transport.load();
}
