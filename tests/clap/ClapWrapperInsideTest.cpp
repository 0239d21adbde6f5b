// The wrapper built into the test program around a processor the test can see: what exactly the
// processor receives for the host's events, and what the host receives for the processor's own
// parameter changes.
#include "AudioMeasures.h"
#include "MemoryStreams.h"
#include "PluginUnderTest.h"
#include "RecordingProcessor.h"
#include "TestHost.h"
#include "WrappedProcessor.h"
#include "processor/QuarlowAudioProcessor.h"
#include "support/AllocationGuard.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <thread>

using namespace quarlow::clap_test;

namespace
{
// Gives each test a wrapped RecordingProcessor that can be reached from both sides: `plugin`
// drives it through the CLAP interface as a host would, and `processor` is the same instance, read
// directly for the blocks it recorded.
struct ClapWrapperRecording : public WrappedTest<RecordingProcessor>
{
};
} // namespace

// A parameter event lying between two notes must not split the block. The processor gets one call
// of 512 samples, and the notes keep the offsets the host gave them.
TEST_F (ClapWrapperRecording, NotesKeepTheirSamplePositionsInOneBlock)
{
    plugin.start();
    InputEvents in;
    // The parameter event is placed between the two notes on purpose: a wrapper that cut the block
    // at sample 200 would record two blocks, and the second note would sit at 100 instead of 300.
    in.noteOn (100, 60, 1.0).paramValue (200, wrapped.idOf (*processor.gain), -6.0).noteOff (300, 60, 0.5);
    plugin.process (output, 512, &in);

    ASSERT_EQ (processor.blocks.size(), 1u);
    const auto& block = processor.blocks[0];
    EXPECT_EQ (block.numSamples, 512);
    EXPECT_EQ (block.numChannels, 2);
    // The value is applied before the block, for the whole block.
    EXPECT_FLOAT_EQ (block.gainAtBlock, -6.0f);
    ASSERT_EQ (block.midi.size(), 2u);
    EXPECT_TRUE (block.midi[0].isNoteOn());
    EXPECT_EQ (block.positions[0], 100);
    EXPECT_TRUE (block.midi[1].isNoteOff());
    EXPECT_EQ (block.positions[1], 300);
    // CLAP velocities run from 0 to 1 and are scaled by 127 and rounded: 0.5 gives 63.5, which
    // becomes 64. A release velocity goes through the same conversion.
    EXPECT_EQ (block.midi[1].getVelocity(), 64);
    // The first sample of one channel and the last of the other are checked, so the processor's
    // output has to reach both channels and both ends of the block.
    EXPECT_EQ (output.left[0], processor.outputValue);
    EXPECT_EQ (output.right[511], processor.outputValue);
}

// Converts host notes whose channel or velocity lies inside, at the edge of and outside what MIDI
// can carry, one note per block.
TEST_F (ClapWrapperRecording, NoteEventsBecomeMidiBytes)
{
    struct Row
    {
        int channel, key;
        double velocity;
        int midiChannel, midiKey, midiVelocity;
    };
    // CLAP channels count from 0 and MIDI channels, as JUCE gives them, from 1, so 15 becomes 16.
    // Channel -1 falls back to 1, and 20 is held at 16. Velocity 0.25 gives 31.75, rounded to 32,
    // and 2.0 is held at 127. Velocities 0.0 and -1.0 become 1, because a MIDI note-on with
    // velocity 0 means a note-off.
    const Row rows[] = {
        { 0, 60, 1.0, 1, 60, 127 },   { 15, 60, 0.5, 16, 60, 64 },  { -1, 60, 0.5, 1, 60, 64 }, { 20, 10, 0.25, 16, 10, 32 },
        { 0, 127, 0.0, 1, 127, 1 },   { 3, 0, 2.0, 4, 0, 127 },     { 0, 64, -1.0, 1, 64, 1 },
    };
    plugin.start();
    for (const auto& row : rows)
    {
        // Recorded blocks pile up from call to call. Clearing them makes index 0 below the block
        // of the current row.
        processor.blocks.clear();
        InputEvents in;
        in.noteOn (0, row.key, row.velocity, row.channel);
        plugin.process (output, 16, &in);
        ASSERT_EQ (processor.blocks.size(), 1u);
        ASSERT_EQ (processor.blocks[0].midi.size(), 1u) << row.key;
        const auto& message = processor.blocks[0].midi[0];
        EXPECT_TRUE (message.isNoteOn()) << row.key;
        EXPECT_EQ (message.getChannel(), row.midiChannel) << row.channel;
        EXPECT_EQ (message.getNoteNumber(), row.midiKey);
        EXPECT_EQ (message.getVelocity(), row.midiVelocity) << row.velocity;
    }
}

// A host may end a note by its id and leave key and channel open. MIDI has no note ids, so the
// wrapper has to remember which key each id started and send the note-off for that key.
TEST_F (ClapWrapperRecording, ANoteEndedByItsIdAloneReleasesOnlyThatNote)
{
    // Builds a note event carrying an id. A negative key also sets the channel to -1, so that
    // nothing but the id says which note is meant.
    const auto withId = [] (std::uint16_t type, int key, std::int32_t noteId) {
        auto event = InputEvents::note (type, 0, key, 0.8, key < 0 ? -1 : 0);
        event.note_id = noteId;
        return event;
    };
    // Plays one block with the given events and returns the keys it released, in the order the
    // processor received them, with -1 standing for an all-sound-off message.
    const auto released = [this] (const InputEvents& in) {
        processor.blocks.clear();
        plugin.process (output, 64, &in);
        std::vector<int> keys;
        for (const auto& message : processor.blocks.at (0).midi)
        {
            if (message.isNoteOff())
                keys.push_back (message.getNoteNumber());
            if (message.isAllSoundOff())
                keys.push_back (-1);
        }
        return keys;
    };
    plugin.start();
    InputEvents chord;
    // Three notes are left sounding: 45 with id 1, 48 with id 2, and 52 started without giving an
    // id here. The rows below end them one after another.
    chord.add (withId (CLAP_EVENT_NOTE_ON, 45, 1)).add (withId (CLAP_EVENT_NOTE_ON, 48, 2)).noteOn (0, 52);
    plugin.process (output, 64, &chord);

    struct Row
    {
        std::uint16_t type;
        std::int32_t noteId;
        std::vector<int> released; // -1: all sound off
    };
    // The rows build on each other and depend on their order. Row one ends 48, so the same id
    // finds nothing in row two. The choke of id 1 ends 45 with a plain note-off, since -1 is not
    // in its list. That leaves 52 as the one note the last row can release.
    const Row rows[] = {
        { CLAP_EVENT_NOTE_OFF, 2, { 48 } },
        { CLAP_EVENT_NOTE_OFF, 2, {} },  // already ended
        { CLAP_EVENT_NOTE_OFF, 9, {} },  // no note has that id
        { CLAP_EVENT_NOTE_CHOKE, 7, {} },
        { CLAP_EVENT_NOTE_CHOKE, 1, { 45 } },
        { CLAP_EVENT_NOTE_OFF, -1, { 52 } }, // no id: every note
    };
    for (const auto& row : rows)
    {
        InputEvents in;
        // Key -1 makes `withId` leave the channel open too, so each row selects by its id alone,
        // or by nothing at all when the id is -1.
        in.add (withId (row.type, -1, row.noteId));
        EXPECT_EQ (released (in), row.released) << row.type << " " << row.noteId;
    }
}

// All-sound-off silences everything at once, so a choke may turn into that message only if it
// matches the note whose sound can still be heard, whether that note is held or already released.
TEST_F (ClapWrapperRecording, AChokeSilencesTheVoiceOnlyWhenItNamesWhatSounds)
{
    // Before the choke: played notes, each released unless marked held.
    struct Played
    {
        int key, channel;
        bool held;
    };
    struct Row
    {
        const char* name;
        std::vector<Played> played;
        // The value -1 leaves the key or the channel open, so that it matches any.
        int chokeKey, chokeChannel;
        bool silences;
    };
    // In the third row 45 is played first and 48 after it, so 48 is what sounds and a choke of 45
    // must stay without effect. In the fourth row the note is on channel 2, so a choke of every
    // key on channel 5 misses it. With key and channel both open, the choke silences even when
    // nothing was played.
    const Row rows[] = {
        { "nothing ever played", {}, 52, 0, false },
        { "another key than the one ringing out", { { 45, 0, false } }, 52, 0, false },
        { "a key a later note took the voice from", { { 45, 0, false }, { 48, 0, false } }, 45, 0, false },
        { "every key of a channel that played nothing", { { 45, 2, false } }, -1, 5, false },
        { "the key ringing out", { { 45, 0, false } }, 45, 0, true },
        { "the key held", { { 45, 0, true } }, 45, 0, true },
        { "the key ringing out, on any channel", { { 45, 2, false } }, 45, -1, true },
        { "every key of the channel ringing out", { { 45, 2, false } }, -1, 2, true },
        { "every note, nothing played", {}, -1, -1, true },
    };
    plugin.start();
    for (const auto& row : rows)
    {
        // Forgets the notes of the previous row. Otherwise a note still ringing from there could
        // match this row's choke.
        plugin.reset();
        for (const auto& note : row.played)
        {
            InputEvents in;
            in.noteOn (0, note.key, 0.8, note.channel);
            // A note that is not held is released at sample 8 of its own block, so by the time of
            // the choke its key is up and just its tail may still sound.
            if (! note.held)
                in.noteOff (8, note.key, 0.0, note.channel);
            // Each note gets a block of its own, which puts the whole of one note, release
            // included, before the start of the next.
            plugin.process (output, 64, &in);
        }
        // Drops the blocks that played the notes, so that the block checked below is the one with
        // the choke.
        processor.blocks.clear();
        InputEvents choke;
        choke.choke (4, row.chokeKey, row.chokeChannel);
        plugin.process (output, 64, &choke);
        ASSERT_EQ (processor.blocks.size(), 1u);
        bool allSoundOff = false;
        // Looks for all-sound-off anywhere in the block and leaves other messages out of account,
        // since a choke may also bring note-offs with it.
        for (const auto& message : processor.blocks[0].midi)
            allSoundOff = allSoundOff || message.isAllSoundOff();
        EXPECT_EQ (allSoundOff, row.silences) << row.name;
    }
}

// Seven events go in and two messages come out: the controller at sample 4 and the system
// exclusive message at sample 9. The others must neither arrive as MIDI nor disturb the positions
// of those two.
TEST_F (ClapWrapperRecording, MidiAndSysexPassThroughAndOtherEventsLeaveNoTrace)
{
    plugin.start();
    const std::uint8_t sysexBytes[] { 0xF0, 0x7E, 0x01, 0xF7 };
    clap_event_midi_sysex_t sysex {};
    sysex.header = quarlow::clap::makeEventHeader<clap_event_midi_sysex_t> (CLAP_EVENT_MIDI_SYSEX, 9);
    // The event holds a pointer, not the bytes, so the array has to stay alive until the process
    // call below has returned.
    sysex.buffer = sysexBytes;
    sysex.size = sizeof (sysexBytes);
    clap_event_note_expression_t expression {};
    expression.header = quarlow::clap::makeEventHeader<clap_event_note_expression_t> (CLAP_EVENT_NOTE_EXPRESSION, 2);
    auto foreignNote = InputEvents::note (CLAP_EVENT_NOTE_ON, 3, 50);
    // Event type numbers have a meaning only within their space. Outside the core space the same
    // number need not be a note-on, so the wrapper has to check the space before the type.
    foreignNote.header.space_id = 1;
    // Channel messages sent as system exclusive ones, whole or cut short: not system exclusive.
    const std::uint8_t loneStatus[] { 0x90 }, wholeNoteOn[] { 0x90, 60, 100 };
    clap_event_midi_sysex_t notSysex[2] {};
    // Both events carry a valid header and type, so nothing but their first byte, 0x90 instead of
    // 0xF0, shows that they are not system exclusive.
    for (auto& event : notSysex)
        event.header = quarlow::clap::makeEventHeader<clap_event_midi_sysex_t> (CLAP_EVENT_MIDI_SYSEX, 10);
    notSysex[0].buffer = loneStatus;
    notSysex[0].size = sizeof (loneStatus);
    notSysex[1].buffer = wholeNoteOn;
    notSysex[1].size = sizeof (wholeNoteOn);

    InputEvents in;
    // Events are added in order of time, as CLAP requires of a host's event list: 2, 3, 4, 5, and
    // then 9 and 10 on the next line.
    in.add (expression).add (foreignNote).midi (4, 0xB0, 1, 64).gesture (CLAP_EVENT_PARAM_GESTURE_BEGIN, 5, wrapped.idOf (*processor.gain));
    in.add (sysex).add (notSysex[0]).add (notSysex[1]);
    plugin.process (output, 32, &in);

    ASSERT_EQ (processor.blocks.size(), 1u);
    const auto& block = processor.blocks[0];
    ASSERT_EQ (block.midi.size(), 2u);
    EXPECT_TRUE (block.midi[0].isController());
    EXPECT_EQ (block.midi[0].getRawDataSize(), 3);
    EXPECT_EQ (block.midi[0].getControllerValue(), 64);
    EXPECT_EQ (block.positions[0], 4);
    EXPECT_TRUE (block.midi[1].isSysEx());
    // JUCE counts the enclosing 0xF0 and 0xF7 in the raw size, so all four bytes of the array have
    // to arrive.
    EXPECT_EQ (block.midi[1].getRawDataSize(), 4);
    EXPECT_EQ (block.positions[1], 9);
}

// Two kinds of note have no sample to land on: one timed at the block's end and one in a block
// without samples. Neither may be lost, so both are held over and start the next block that has
// samples.
TEST_F (ClapWrapperRecording, EventsAtTheBlockEndAndInAnEmptyBlockWaitForTheNextBlock)
{
    plugin.start();
    InputEvents atEnd;
    // A block of 64 samples has the positions 0 to 63, so 64 is the first sample of the block that
    // follows.
    atEnd.noteOn (64, 60);
    plugin.process (output, 64, &atEnd);
    InputEvents empty;
    empty.noteOn (0, 62).paramValue (0, wrapped.idOf (*processor.gain), -20.0);
    plugin.process (output, 0, &empty);
    // Unlike the note, the parameter value needs no sample position and takes effect during the
    // empty call itself.
    EXPECT_FLOAT_EQ (processor.gain->get(), -20.0f);
    // Still the one block of the first call: a call with zero frames updates the parameters but
    // does not run the processor.
    ASSERT_EQ (processor.blocks.size(), 1u);
    EXPECT_TRUE (processor.blocks[0].midi.empty());

    plugin.process (output, 64);
    ASSERT_EQ (processor.blocks.size(), 2u);
    ASSERT_EQ (processor.blocks[1].midi.size(), 2u);
    // The note timed at 64 is moved to 0, not kept at its old offset, and shares that position
    // with the note from the empty block.
    EXPECT_EQ (processor.blocks[1].positions[0], 0);
    EXPECT_EQ (processor.blocks[1].positions[1], 0);
}

// While the processor is suspended, the wrapper writes the silence itself and does not call it.
TEST_F (ClapWrapperRecording, ASuspendedProcessorGivesSilenceAndRunsNoBlock)
{
    plugin.start();
    processor.suspendProcessing (true);
    InputEvents in;
    in.noteOn (0, 60);
    plugin.process (output, 128, &in);
    EXPECT_TRUE (processor.blocks.empty());
    EXPECT_EQ (peakOf (output.left, 0, 128), 0.0f);
    EXPECT_EQ (peakOf (output.right, 0, 128), 0.0f);

    // Its MIDI went with the silent block.
    processor.suspendProcessing (false);
    plugin.process (output, 128);
    ASSERT_EQ (processor.blocks.size(), 1u);
    // Here the note is dropped, where an empty block would have kept it. The suspended block did
    // cover its time, and playing it now would start it 128 samples late.
    EXPECT_TRUE (processor.blocks[0].midi.empty());
}

// A CLAP transport marks its valid fields with flags. A field without its flag has to show up as
// absent, not as whatever number happens to be stored in it.
TEST_F (ClapWrapperRecording, ThePlayHeadReportsOnlyWhatTheTransportCarries)
{
    plugin.start();
    plugin.process (output, 16);
    // Without a transport there is no position object at all, which is different from a position
    // whose fields are empty.
    ASSERT_FALSE (processor.blocks.back().position.hasValue());

    clap_event_transport_t transport {};
    transport.header = quarlow::clap::makeEventHeader<clap_event_transport_t> (CLAP_EVENT_TRANSPORT, 0);
    transport.flags = CLAP_TRANSPORT_HAS_TEMPO;
    transport.tempo = 93.5;
    // CLAP stores beats as fixed point with 31 fractional bits, so this is 5 beats. The flag for
    // the beats timeline is not set, and the position must therefore not be reported.
    transport.song_pos_beats = 5ll << 31;
    plugin.process (output, 16, nullptr, nullptr, &transport);
    const auto& tempoOnly = processor.blocks.back().position;
    ASSERT_TRUE (tempoOnly.hasValue());
    EXPECT_EQ (tempoOnly->getBpm(), juce::Optional<double> (93.5));
    EXPECT_FALSE (tempoOnly->getPpqPosition().hasValue());
    EXPECT_FALSE (tempoOnly->getTimeInSeconds().hasValue());
    EXPECT_FALSE (tempoOnly->getTimeSignature().hasValue());
    EXPECT_FALSE (tempoOnly->getIsPlaying());
}

// JUCE processes in one buffer that serves as input and output, while a CLAP host may pass
// separate ones. The wrapper has to copy the input across first, unless both are already the same
// memory.
TEST_F (ClapWrapperRecording, InputsAreCopiedOntoOutputsUnlessProcessedInPlace)
{
    Wrapped<RecordingProcessor> withInput { std::make_unique<RecordingProcessor> (true) };
    auto& p = *withInput.plugin;
    p.start();

    StereoOutput in, out;
    std::fill (in.left.begin(), in.left.end(), 0.5f);
    std::fill (in.right.begin(), in.right.end(), 0.5f);
    // The first pass writes to buffers of its own, the second names the input buffers as outputs
    // as well.
    for (const bool inPlace : { false, true })
    {
        auto& outputs = inPlace ? in : out;
        // Cleared to 0 so that, in the pass with separate buffers, a 0.5 seen by the processor can
        // have come only from the input.
        std::fill (out.left.begin(), out.left.end(), 0.0f);
        // Filled in by hand because the audio input has to be set as well. The zeroed rest leaves
        // the transport null.
        clap_process_t data {};
        data.frames_count = 32;
        data.audio_inputs = &in.buffer;
        data.audio_inputs_count = 1;
        data.audio_outputs = &outputs.buffer;
        data.audio_outputs_count = 1;
        InputEvents none;
        OutputEvents discard;
        data.in_events = none.get();
        data.out_events = discard.get();
        p.audio.run ([&] { p.plugin->process (p.plugin, &data); });
        ASSERT_FALSE (withInput.processor->blocks.empty());
        EXPECT_EQ (withInput.processor->blocks.back().firstInputSample, 0.5f) << inPlace;
        EXPECT_EQ (withInput.processor->blocks.back().numChannels, 2);
        // Processing in place writes the output over the input, so the input is restored before
        // another pass could read it.
        std::fill (in.left.begin(), in.left.end(), 0.5f);
    }
}

// MIDI the processor leaves in its buffer has to come back as CLAP events, with the sample offset
// it was given there.
TEST_F (ClapWrapperRecording, ProducedMidiGoesToTheHostAsThreeByteEventsOnly)
{
    Wrapped<RecordingProcessor> midiOut { std::make_unique<RecordingProcessor> (false, true) };
    auto& p = *midiOut.plugin;
    p.start();
    OutputEvents out;
    p.process (output, 64, nullptr, &out);
    ASSERT_EQ (out.size(), 1u);
    const auto& event = out.as<clap_event_midi_t> (0);
    EXPECT_EQ (event.header.type, CLAP_EVENT_MIDI);
    // The size has to be that of the whole struct, because a host uses it to copy the event: 16
    // bytes of header, 2 of port and 3 of data make 21, padded to 24.
    EXPECT_EQ (event.header.size, 24u);
    EXPECT_EQ (event.header.time, 5u);
    EXPECT_EQ (event.data[0], 0x90);
    EXPECT_EQ (event.data[1], 60);
    EXPECT_EQ (event.data[2], 100);
}

// Follows three kinds of host call through to the processor. For the track info, each call of
// `changed` makes the wrapper ask the host again, and the processor is told once per successful
// answer.
TEST_F (ClapWrapperRecording, RenderModeTrackInfoAndResetReachTheProcessor)
{
    ASSERT_TRUE (plugin.init());
    EXPECT_FALSE (plugin.render->has_hard_realtime_requirement (plugin.plugin));
    EXPECT_TRUE (plugin.render->set (plugin.plugin, CLAP_RENDER_OFFLINE));
    EXPECT_TRUE (processor.isNonRealtime());
    EXPECT_TRUE (plugin.render->set (plugin.plugin, CLAP_RENDER_REALTIME));
    EXPECT_FALSE (processor.isNonRealtime());

    auto& host = wrapped.host;
    host.trackInfo = {};
    host.trackInfo.flags = CLAP_TRACK_INFO_HAS_TRACK_NAME;
    std::strcpy (host.trackInfo.name, "Bass");
    // The colour is filled in while its flag is missing, so the processor must be given the
    // default colour and not this one. The order is alpha, red, green, blue.
    host.trackInfo.color = { 255, 10, 20, 30 };
    plugin.trackInfo->changed (plugin.plugin);
    ASSERT_EQ (processor.trackProperties.size(), 1u);
    EXPECT_EQ (processor.trackProperties[0].name, "Bass");
    EXPECT_EQ (processor.trackProperties[0].colour, juce::Colour());

    // The name from the previous step is still in the struct. With its flag gone it must count as
    // absent, just as the colour did before.
    host.trackInfo.flags = CLAP_TRACK_INFO_HAS_TRACK_COLOR;
    plugin.trackInfo->changed (plugin.plugin);
    ASSERT_EQ (processor.trackProperties.size(), 2u);
    EXPECT_TRUE (processor.trackProperties[1].name.isEmpty());
    EXPECT_EQ (processor.trackProperties[1].colour, juce::Colour ((juce::uint8) 10, (juce::uint8) 20, (juce::uint8) 30, (juce::uint8) 255));

    // A name that is not valid UTF-8 (a sequence cut off by the terminator) is not passed on.
    host.trackInfo.flags = CLAP_TRACK_INFO_HAS_TRACK_NAME;
    // The byte 0xC3 opens a two-byte UTF-8 sequence, but the string ends there. The whole name is
    // left out, not just its broken end.
    std::strcpy (host.trackInfo.name, "Bass \xc3");
    plugin.trackInfo->changed (plugin.plugin);
    ASSERT_EQ (processor.trackProperties.size(), 3u);
    EXPECT_TRUE (processor.trackProperties[2].name.isEmpty());

    // When the host cannot supply the info, the processor keeps what it was last told and gets no
    // empty update, so the count stays at 3.
    host.trackInfoAnswer = false;
    plugin.trackInfo->changed (plugin.plugin);
    EXPECT_EQ (processor.trackProperties.size(), 3u);

    // CLAP allows a reset only on an active plug-in, so it is activated and started first.
    ASSERT_TRUE (plugin.activate (48000.0));
    ASSERT_TRUE (plugin.startProcessing());
    plugin.reset();
    EXPECT_EQ (processor.resets, 1);
}

//==============================================================================
namespace
{
// Runs the real synthesizer behind the wrapper, for behaviour that depends on its parameter tree,
// its presets, its note latch or its sound.
struct ClapWrapperQuarlow : public WrappedTest<QuarlowAudioProcessor>
{
    TestHost& host = wrapped.host;

    // The id has to be one the tree knows. JUCE returns null for any other, and the result is
    // dereferenced without a check.
    juce::RangedAudioParameter& parameter (const char* id) { return *processor.apvts.getParameter (id); }
};

// Records the parameter notifications an editor's attachment would receive, and their threads.
struct ValueListener : public juce::AudioProcessorParameter::Listener
{
    // Receives normalised values from 0 to 1, as JUCE passes them, so a test has to convert them
    // before comparing them with hertz or decibels.
    void parameterValueChanged (int, float newValue) override
    {
        values.push_back (newValue);
        threads.push_back (std::this_thread::get_id());
    }
    void parameterGestureChanged (int, bool) override {}
    std::vector<float> values;
    std::vector<std::thread::id> threads;
};

// The plain value a saved state holds for one parameter; NaN when it holds none.
double savedValue (PluginUnderTest& plugin, const char* parameterId)
{
    // Saves through the plug-in's CLAP state extension, as a host does, so whatever the wrapper
    // does before saving is covered too.
    MemoryOutputStream stream;
    if (! plugin.state->save (plugin.plugin, stream.get()))
        return std::nan ("");
    // JUCE wraps the XML in a small binary header and returns null if the bytes do not carry it.
    // That case, like a missing parameter, ends as NaN, which equals nothing and so fails any
    // comparison.
    const auto xml = juce::AudioProcessor::getXmlFromBinary (stream.bytes.data(), static_cast<int> (stream.bytes.size()));
    const auto* entry = xml != nullptr ? xml->getChildByAttribute ("id", parameterId) : nullptr;
    return entry != nullptr ? entry->getDoubleAttribute ("value", std::nan ("")) : std::nan ("");
}
} // namespace

// The host stores automation under the numeric id, so the id listed for a parameter has to agree
// with the one worked out from the parameter itself.
TEST_F (ClapWrapperQuarlow, TheFirstParameterHasTheHashOfItsStringId)
{
    ASSERT_TRUE (plugin.init());
    clap_param_info_t info {};
    ASSERT_TRUE (plugin.params->get_info (plugin.plugin, 0, &info));
    EXPECT_EQ (info.id, wrapped.idOf (*processor.getParameters()[0]));
    EXPECT_EQ (plugin.params->count (plugin.plugin), static_cast<std::uint32_t> (processor.getParameters().size()));
}

// With latching on, notes go on playing after their keys are released. A choke for a key that is
// not sounding must not end them or switch the latch off.
TEST_F (ClapWrapperQuarlow, AChokeOfAnotherKeyLeavesLatchedNotesPlaying)
{
    plugin.start();
    processor.setLatchNotes (true);
    InputEvents chord;
    chord.noteOn (0, 45).noteOn (0, 48);
    plugin.process (output, 512, &chord);
    InputEvents release;
    release.noteOff (0, 45).noteOff (0, 48);
    plugin.process (output, 512, &release);
    // Makes sure the latch really holds 48 after both releases. Without that, the checks after the
    // choke would say nothing.
    ASSERT_EQ (processor.lastHeldNote.load(), 48);

    InputEvents choke;
    choke.choke (0, 52);
    plugin.process (output, 512, &choke);
    EXPECT_TRUE (processor.latchNotes.load());
    EXPECT_EQ (processor.lastHeldNote.load(), 48);
    plugin.process (output, 1024);
    // The latch state alone could be right while the voice was cut, so the output is checked for
    // sound as well.
    EXPECT_GT (peakOf (output.left, 0, 1024), 0.01f);
}

// Changes made by an editor wait in a queue until the host flushes or processes. They must come
// out as they went in, with the values enclosed by the start and end of the gesture, so that a
// host records them as one movement.
TEST_F (ClapWrapperQuarlow, AnEditorGestureReachesTheHostInOrderAtTimeZero)
{
    ASSERT_TRUE (plugin.init());
    auto& cutoff = parameter ("filterCutoff");
    const auto id = wrapped.idOf (cutoff);

    const int flushRequestsBefore = host.flushRequests.load();
    cutoff.beginChangeGesture();
    for (const float v : { 0.2f, 0.4f, 0.6f })
        cutoff.setValueNotifyingHost (v);
    cutoff.endChangeGesture();
    // The plug-in is not processing here, so nothing would collect the queue on its own. The
    // wrapper has to ask the host for a flush.
    EXPECT_GT (host.flushRequests.load(), flushRequestsBefore);

    OutputEvents out;
    plugin.flush (nullptr, &out, false);
    // One gesture start, three values and one gesture end. The values are not merged into the
    // latest one.
    ASSERT_EQ (out.size(), 5u);
    const std::uint16_t expectedTypes[] { CLAP_EVENT_PARAM_GESTURE_BEGIN, CLAP_EVENT_PARAM_VALUE, CLAP_EVENT_PARAM_VALUE,
                                          CLAP_EVENT_PARAM_VALUE, CLAP_EVENT_PARAM_GESTURE_END };
    const float expectedValues[] { 0.2f, 0.4f, 0.6f };
    for (std::size_t i = 0; i < out.size(); ++i)
    {
        EXPECT_EQ (out.header (i).type, expectedTypes[i]) << i;
        EXPECT_EQ (out.header (i).time, 0u);
        EXPECT_EQ (out.header (i).space_id, CLAP_CORE_EVENT_SPACE_ID);
        if (out.header (i).type == CLAP_EVENT_PARAM_VALUE)
        {
            const auto& value = out.as<clap_event_param_value_t> (i);
            // The header takes 16 bytes and the id 4, padding brings the cookie to 24, and the
            // value lies at 48 after the note fields, which makes 56 in all.
            EXPECT_EQ (value.header.size, 56u);
            EXPECT_EQ (value.param_id, id);
            EXPECT_EQ (value.cookie, nullptr);
            // The parameter as a whole, not one note's value of it.
            EXPECT_EQ (value.note_id, -1);
            EXPECT_EQ (value.port_index, -1);
            EXPECT_EQ (value.channel, -1);
            EXPECT_EQ (value.key, -1);
            // Plain units: hertz, not 0..1.
            EXPECT_NEAR (value.value, cutoff.convertFrom0to1 (expectedValues[i - 1]), 0.01 * value.value);
        }
        else
        {
            EXPECT_EQ (out.header (i).size, 20u);
            EXPECT_EQ (out.as<clap_event_param_gesture_t> (i).param_id, id);
        }
    }

    out.clear();
    // The first flush emptied the queue, so a second one must not send anything again.
    plugin.flush (nullptr, &out, false);
    EXPECT_EQ (out.size(), 0u);
}

// A host value takes effect on the audio thread at once, while the listeners hear of it later, in
// `on_main_thread`. That announcement must not be taken for an edit and sent back to the host.
TEST_F (ClapWrapperQuarlow, HostValuesReachListenersOnTheMainThreadButAreNeverEchoed)
{
    // Listeners run under the parameter's listener lock: the audio thread must not call them.
    plugin.start();
    auto& drive = parameter ("drive");
    ValueListener attachment;
    drive.addListener (&attachment);

    const auto id = wrapped.idOf (drive);
    const double target = drive.convertFrom0to1 (0.75f);
    const int callbacksBefore = host.callbackRequests.load();
    InputEvents in;
    in.paramValue (0, id, target);
    OutputEvents out;
    plugin.process (output, 64, &in, &out);
    // A second block without events shows that one pending announcement leads to one callback
    // request, not to a request per block.
    plugin.process (output, 64, nullptr, &out);
    EXPECT_TRUE (attachment.values.empty()) << "a listener was called on the audio thread";
    EXPECT_EQ (host.callbackRequests.load(), callbacksBefore + 1);
    // The host can already read the new value, although no listener has been told of it yet.
    EXPECT_NEAR (plugin.paramValue (id), target, 1.0e-3);

    plugin.plugin->on_main_thread (plugin.plugin);
    // The second call finds nothing left to announce, so the listener is still notified only once.
    plugin.plugin->on_main_thread (plugin.plugin);
    // An echo would be queued by the announcement and leave with the next block, so another block
    // is run before the output is checked.
    plugin.process (output, 64, nullptr, &out);
    // Removed before the assertions, because a failing one leaves the function and would destroy
    // the listener while the parameter still pointed to it.
    drive.removeListener (&attachment);

    ASSERT_EQ (attachment.values.size(), 1u);
    EXPECT_NEAR (attachment.values[0], 0.75f, 1.0e-4f);
    EXPECT_EQ (attachment.threads[0], std::this_thread::get_id());
    EXPECT_EQ (out.size(), 0u);
    EXPECT_EQ (host.flushRequests.load(), 0);

    // The same value again changes nothing and notifies nobody.
    attachment.values.clear();
    drive.addListener (&attachment);
    plugin.process (output, 64, &in, &out);
    plugin.plugin->on_main_thread (plugin.plugin);
    drive.removeListener (&attachment);
    EXPECT_TRUE (attachment.values.empty());
    EXPECT_EQ (host.callbackRequests.load(), callbacksBefore + 1);
}

// Follows one host value through its stations: the raw value the engine reads, the sound, and
// then, after the main thread callback, the parameter tree, the preset's dirty mark and the saved
// state.
TEST_F (ClapWrapperQuarlow, AHostValueIsHeardInItsOwnBlockAndReachesTheTreeFromTheMainThread)
{
    plugin.start();
    auto& gain = parameter ("outputGain");
    const auto index = gain.getParameterIndex();
    auto* engineValue = processor.getRawParameterValues()[static_cast<size_t> (index)];
    ASSERT_NE (engineValue, nullptr);

    InputEvents note;
    note.noteOn (0, 45, 1.0);
    plugin.process (output, 1024, &note);
    plugin.process (output, 1024);
    const float loud = peakOf (output.left, 0, 1024);
    ASSERT_GT (loud, 0.01f);

    // -6 dB down to -46 dB: the engine reads the new value before it renders this block, and
    // glides to it over the block; the next block plays it throughout.
    InputEvents in;
    in.paramValue (0, wrapped.idOf (gain), -46.0);
    float valueAfterTheCall = 0.0f;
    // The block is processed and the raw value read within one task on the audio thread, so no
    // work on the main thread can come between them and set the value instead.
    plugin.audio.run ([&] {
        plugin.processHere (output, 1024, &in);
        valueAfterTheCall = engineValue->load();
    });
    EXPECT_FLOAT_EQ (valueAfterTheCall, -46.0f);
    // Looks at the last quarter of the block, where the glide is nearly done. Half the old level
    // is a loose limit that a block still playing the old gain would exceed.
    EXPECT_LT (peakOf (output.left, 768, 1024), loud * 0.5f) << "the block with the new value still played the old one";
    plugin.process (output, 1024);
    // A drop of 40 dB is a factor of 0.01, so 0.05 leaves room for the note's own movement and
    // still rules out a gain that stopped partway.
    EXPECT_LT (peakOf (output.left, 0, 1024), loud * 0.05f);

    // Cleared here so that the mark found below must come from the announcement.
    processor.presetDirty = false;
    plugin.plugin->on_main_thread (plugin.plugin);
    const auto tree = processor.apvts.copyState();
    EXPECT_FLOAT_EQ (static_cast<float> (tree.getChildWithProperty ("id", "outputGain").getProperty ("value")), -46.0f);
    EXPECT_FLOAT_EQ (engineValue->load(), -46.0f) << "the announcement left the raw value moved";
    EXPECT_TRUE (processor.presetDirty.load());
    EXPECT_DOUBLE_EQ (savedValue (plugin, "outputGain"), -46.0);
}

// No call of `on_main_thread` comes between the block and the save, so saving itself has to bring
// in the values that are still waiting to be announced.
TEST_F (ClapWrapperQuarlow, ASavedStateHoldsHostValuesBeforeTheMainThreadCallback)
{
    plugin.start();
    struct Row
    {
        const char* id;
        double value;
    };
    const Row rows[] = { { "outputGain", -30.0 }, { "osc1Wave", 4.0 }, { "filterEnabled", 0.0 } };
    InputEvents in;
    for (const auto& row : rows)
        in.paramValue (0, wrapped.idOf (parameter (row.id)), row.value);
    plugin.process (output, 64, &in);

    for (const auto& row : rows)
        EXPECT_DOUBLE_EQ (savedValue (plugin, row.id), row.value) << row.id;
}

TEST_F (ClapWrapperQuarlow, AutomationWhileTheMainThreadAnnouncesAndSavesEndsOnTheHostsLastValues)
{
    // The main thread tells the listeners of the value the parameter holds, never one it read
    // earlier: a newer value the audio thread sets meanwhile must survive the announcement.
    plugin.start();
    const char* const ids[] = { "outputGain", "filterCutoff", "drive" };
    constexpr int blocks = 300;
    // Gives a repeatable value from 0.1 to 0.9 that differs from one block to the next, since each
    // block moves the remainder by 7 modulo 11. For the last block, 299, parameter 0 has remainder
    // 3 and so the value 0.34, and the other two have 0.58 and 0.82.
    const auto valueAt = [] (int block, int p) { return 0.1f + 0.8f * static_cast<float> ((block * 7 + p * 3) % 11) / 10.0f; };

    std::atomic<bool> done { false };
    std::thread automation ([&] {
        InputEvents in;
        // The automation has its own output buffers and does not share the fixture's with the main
        // thread.
        StereoOutput audioOut;
        for (int block = 0; block < blocks; ++block)
        {
            in.clear();
            for (int p = 0; p < 3; ++p)
            {
                auto& param = parameter (ids[p]);
                in.paramValue (static_cast<std::uint32_t> (p), wrapped.idOf (param), param.convertFrom0to1 (valueAt (block, p)));
            }
            plugin.audio.run ([&] { plugin.processHere (audioOut, 32, &in); });
        }
        done = true;
    });
    auto& editorParameter = parameter ("reverbMix");
    // Keeps announcing, saving on every eighth round and editing a fourth parameter for as long as
    // the automation runs, so that main thread work overlaps with the host's values as often as
    // possible.
    for (int i = 0; ! done.load(); ++i)
    {
        plugin.plugin->on_main_thread (plugin.plugin);
        if (i % 8 == 0)
            savedValue (plugin, ids[0]);
        editorParameter.setValueNotifyingHost (static_cast<float> (i % 10) / 10.0f);
    }
    automation.join();
    // The last blocks may have set values after the loop's final callback. With the automation
    // joined, one more call announces what is left.
    plugin.plugin->on_main_thread (plugin.plugin);

    const auto tree = processor.apvts.copyState();
    // Each value is held in three places, the parameter, the raw value for the engine and the
    // tree, and an outdated announcement could leave any of them behind. The tolerance grows with
    // the value but never falls below 1.0e-4, which suits hertz as well as small numbers.
    for (int p = 0; p < 3; ++p)
    {
        auto& param = parameter (ids[p]);
        const float expected = param.convertFrom0to1 (valueAt (blocks - 1, p));
        EXPECT_NEAR (param.getValue(), valueAt (blocks - 1, p), 1.0e-5f) << ids[p];
        EXPECT_NEAR (processor.getRawParameterValues()[static_cast<size_t> (param.getParameterIndex())]->load(), expected,
                     1.0e-4f * std::max (1.0f, std::abs (expected)))
            << ids[p];
        EXPECT_NEAR (static_cast<float> (tree.getChildWithProperty ("id", ids[p]).getProperty ("value")), expected,
                     1.0e-4f * std::max (1.0f, std::abs (expected)))
            << ids[p];
    }
}

// An inactive plug-in has no audio thread to keep clear of, so the listener is called within the
// flush itself, without waiting for `on_main_thread`. The host's value is still not sent back.
TEST_F (ClapWrapperQuarlow, AFlushWhileInactiveTellsTheListenersAtOnce)
{
    ASSERT_TRUE (plugin.init());
    auto& cutoff = parameter ("filterCutoff");
    ValueListener attachment;
    cutoff.addListener (&attachment);
    InputEvents in;
    in.paramValue (0, wrapped.idOf (cutoff), 600.0);
    OutputEvents out;
    plugin.flush (&in, &out, false);
    cutoff.removeListener (&attachment);

    ASSERT_EQ (attachment.values.size(), 1u);
    EXPECT_NEAR (cutoff.convertFrom0to1 (attachment.values[0]), 600.0f, 0.5f);
    EXPECT_EQ (out.size(), 0u);
}

TEST_F (ClapWrapperQuarlow, AnEditorChangeDuringHostAutomationStillReachesTheHost)
{
    // The echo guard belongs to the thread that announces the host's values, so an edit made on
    // the main thread while the host automates (and between announcements) is not swallowed,
    // and the host's own values never come back.
    plugin.start();
    auto& gain = parameter ("outputGain");
    auto& cutoff = parameter ("filterCutoff");
    std::atomic<bool> stop { false };
    std::atomic<int> blocksDone { 0 };
    OutputEvents duringAutomation;
    std::thread automation ([&] {
        InputEvents in;
        StereoOutput audioOut;
        for (int i = 0; ! stop.load(); ++i)
        {
            in.clear();
            // Alternates between -12 and -11 dB. A repeated value would change nothing and so
            // leave nothing to announce.
            in.paramValue (0, wrapped.idOf (gain), -12.0 + (i % 2));
            plugin.audio.run ([&] { plugin.processHere (audioOut, 32, &in, &duringAutomation); });
            ++blocksDone;
        }
    });
    // Waits for the first automated block, so that the edits below really overlap with the
    // automation.
    while (blocksDone.load() == 0)
        std::this_thread::yield();
    for (int i = 0; i < 200; ++i)
    {
        cutoff.setValueNotifyingHost (static_cast<float> (i % 100) / 100.0f);
        // Announcing after every fourth edit puts some edits right after an announcement and
        // others between two of them.
        if (i % 4 == 0)
            plugin.plugin->on_main_thread (plugin.plugin);
    }
    stop = true;
    automation.join();

    OutputEvents out;
    // Collects the edits queued after the last automated block had already emptied the queue.
    plugin.process (output, 16, nullptr, &out);
    std::size_t cutoffValues = 0, gainValues = 0;
    // Edits leave with whichever block comes next, so both lists have to be counted together. The
    // automation's list is read only now that its thread has been joined.
    for (const auto* list : { &duringAutomation, &out })
        for (std::size_t i = 0; i < list->size(); ++i)
            if (list->header (i).type == CLAP_EVENT_PARAM_VALUE)
            {
                const auto id = list->as<clap_event_param_value_t> (i).param_id;
                cutoffValues += id == wrapped.idOf (cutoff) ? 1u : 0u;
                gainValues += id == wrapped.idOf (gain) ? 1u : 0u;
            }
    // Each edit differs from the one before, so all 200 have to arrive, none merged, lost or sent
    // twice.
    EXPECT_EQ (cutoffValues, 200u);
    EXPECT_EQ (gainValues, 0u);
}

// With nobody collecting the changes, the queue fills up. From then on new changes are discarded
// and those already waiting stay in order.
TEST_F (ClapWrapperQuarlow, AFullQueueDropsTheNewestChangeAndKeepsTheRest)
{
    ASSERT_TRUE (plugin.init());
    auto& cutoff = parameter ("filterCutoff");
    // Makes ten changes more than the queue holds. Even steps set 0.25 and odd ones 0.75, so every
    // step is a real change.
    for (int i = 0; i < 65535 + 10; ++i)
        cutoff.setValueNotifyingHost (i % 2 == 0 ? 0.25f : 0.75f);

    // Given more room than the queue has entries, so that the queue and not this list sets the
    // number of events that come out.
    OutputEvents out (70000);
    plugin.flush (nullptr, &out, false);
    ASSERT_EQ (out.size(), 65535u);
    EXPECT_NEAR (out.as<clap_event_param_value_t> (0).value, cutoff.convertFrom0to1 (0.25f), 0.01);
    // Entry 65534 is the last one kept. Its index is even, so its value is 0.25.
    EXPECT_NEAR (out.as<clap_event_param_value_t> (65534).value, cutoff.convertFrom0to1 (0.25f), 0.01);
}

// CLAP forbids calling `request_flush` on the audio thread. There it is not needed either, because
// the change leaves with the next processed block.
TEST_F (ClapWrapperQuarlow, AChangeOnTheAudioThreadNeverCallsTheHostsRequestFlush)
{
    plugin.start();
    auto& cutoff = parameter ("filterCutoff");
    plugin.audio.run ([&] { cutoff.setValueNotifyingHost (0.3f); });
    EXPECT_EQ (host.flushRequestsFromAudioThread.load(), 0);
    OutputEvents out;
    plugin.process (output, 16, nullptr, &out);
    EXPECT_EQ (out.countOfType (CLAP_EVENT_PARAM_VALUE), 1u);
}

TEST_F (ClapWrapperQuarlow, AStateLoadTellsTheHostOfNoChangeOfItsOwn)
{
    // A host reopening a session loads each plug-in's state, then reads the values. Anything the
    // plug-in tells it on top (a value, a gesture, a rescan, a dirty mark) reads as an edit, and
    // the session opens as modified.
    plugin.start();
    std::vector<std::vector<std::uint8_t>> states;
    double lastCutoff = 0.0;
    // Collects saved states from presets spread over the whole bank. After the loop, `lastCutoff`
    // belongs to the last of them, which is also the last one loaded below.
    for (const int program : { 0, 5, 40, processor.getNumPrograms() - 1 })
    {
        processor.setCurrentProgram (program);
        lastCutoff = processor.apvts.getRawParameterValue ("filterCutoff")->load();
        juce::MemoryBlock saved;
        processor.getStateInformation (saved);
        const auto* bytes = static_cast<const std::uint8_t*> (saved.getData());
        states.emplace_back (bytes, bytes + saved.getSize());
    }
    // Moves two parameters off the stored presets, so that loading a state has something to
    // change.
    parameter ("filterCutoff").setValueNotifyingHost (0.8f);
    parameter ("drive").setValueNotifyingHost (0.2f);
    OutputEvents drained;
    // Sends out what the preset changes and edits above have queued, first the events and then the
    // main thread tasks. Otherwise they would be counted against the loads.
    plugin.process (output, 16, nullptr, &drained);
    plugin.plugin->on_main_thread (plugin.plugin);

    host.rescans.clear();
    const int dirtyMarks = host.markDirtyCalls.load();
    const int flushRequests = host.flushRequests.load();
    for (const auto& state : states)
    {
        MemoryInputStream in (state);
        ASSERT_TRUE (plugin.state->load (plugin.plugin, in.get()));
        OutputEvents out;
        // The first block catches events queued by the load itself, the second those queued by the
        // main thread work in between. Both add to the same list.
        plugin.process (output, 64, nullptr, &out);
        plugin.plugin->on_main_thread (plugin.plugin);
        plugin.process (output, 64, nullptr, &out);
        EXPECT_EQ (out.size(), 0u) << "values or gestures sent back";
    }
    EXPECT_TRUE (host.rescans.empty());
    EXPECT_EQ (host.markDirtyCalls.load(), dirtyMarks);
    EXPECT_EQ (host.flushRequests.load(), flushRequests);
    EXPECT_TRUE (host.logLines().empty());

    // The values are the last state's, for the host to read.
    EXPECT_NEAR (plugin.paramValue (wrapped.idOf (parameter ("filterCutoff"))), lastCutoff, lastCutoff * 1.0e-5);
}

// The same switch as with the recording processor, here to show that the real one passes the
// render mode on as well.
TEST_F (ClapWrapperQuarlow, RenderModeReachesTheProcessor)
{
    ASSERT_TRUE (plugin.init());
    EXPECT_TRUE (plugin.render->set (plugin.plugin, CLAP_RENDER_OFFLINE));
    EXPECT_TRUE (processor.isNonRealtime());
    EXPECT_TRUE (plugin.render->set (plugin.plugin, CLAP_RENDER_REALTIME));
    EXPECT_FALSE (processor.isNonRealtime());
}

//==============================================================================
TEST_F (ClapWrapperRecording, ProcessorNotificationsBecomeTheRightHostCalls)
{
    // Notifications are sent from the host's main thread here, so the wrapper may call the host
    // directly, and the checks need no call of `on_main_thread` first.
    ASSERT_TRUE (plugin.init());
    auto& host = wrapped.host;
    using Details = juce::AudioProcessorListener::ChangeDetails;
    struct Row
    {
        const char* name;
        Details details;
        std::vector<std::uint32_t> rescans;
        int markDirty;
    };
    // A preset change asks the host to read the values again, and changed parameter info adds
    // texts and info in one combined call. State outside the parameters has nothing to rescan and
    // marks the session as dirty instead.
    const Row rows[] = {
        { "program", Details().withProgramChanged (true), { CLAP_PARAM_RESCAN_VALUES }, 0 },
        { "parameter info", Details().withParameterInfoChanged (true),
          { CLAP_PARAM_RESCAN_VALUES | CLAP_PARAM_RESCAN_TEXT | CLAP_PARAM_RESCAN_INFO }, 0 },
        { "non-parameter state", Details().withNonParameterStateChanged (true), {}, 1 },
    };
    for (const auto& row : rows)
    {
        host.rescans.clear();
        host.markDirtyCalls = 0;
        processor.updateHostDisplay (row.details);
        EXPECT_EQ (host.rescans, row.rescans) << row.name;
        EXPECT_EQ (host.markDirtyCalls.load(), row.markDirty) << row.name;
    }
}

TEST (ClapWrapperHosts, WithoutAThreadCheckANotificationWaitsForTheHostsCallback)
{
    // Such a host cannot say which thread is its main thread: the host call is queued for its
    // callback rather than made at once.
    HostOptions options;
    options.threadCheck = false;
    Wrapped<RecordingProcessor> wrapped (std::make_unique<RecordingProcessor>(), options);
    wrapped.plugin->start();
    const int callbacksBefore = wrapped.host.callbackRequests.load();
    // Sent from the main thread, but the wrapper cannot know that without the host's thread check,
    // so it has to take the slower way through the callback.
    wrapped.processor->updateHostDisplay (juce::AudioProcessorListener::ChangeDetails().withProgramChanged (true));
    EXPECT_GT (wrapped.host.callbackRequests.load(), callbacksBefore);
    EXPECT_TRUE (wrapped.host.rescans.empty());
    wrapped.plugin->plugin->on_main_thread (wrapped.plugin->plugin);
    ASSERT_EQ (wrapped.host.rescans.size(), 1u);
    EXPECT_EQ (wrapped.host.rescans[0], CLAP_PARAM_RESCAN_VALUES);
}

// The host calls a notification leads to belong to the main thread, so the audio thread may do no
// more than note the task and request a callback. The dirty mark follows in `on_main_thread`.
TEST_F (ClapWrapperRecording, ANotificationOnTheAudioThreadNeitherLocksNorAllocates)
{
    plugin.start();
    auto& host = wrapped.host;
    const int callbacksBefore = host.callbackRequests.load();
    std::size_t allocations = 0;
    plugin.audio.run ([&] {
        // Created inside the task, so that allocations made for starting the task on the audio
        // thread are not counted.
        const quarlow::test::AllocationGuard guard;
        processor.updateHostDisplay (juce::AudioProcessorListener::ChangeDetails().withNonParameterStateChanged (true));
        allocations = guard.allocations();
    });
    EXPECT_EQ (allocations, 0u);
    EXPECT_EQ (host.callbackRequests.load(), callbacksBefore + 1);
    EXPECT_EQ (host.markDirtyCalls.load(), 0);

    plugin.plugin->on_main_thread (plugin.plugin);
    EXPECT_EQ (host.markDirtyCalls.load(), 1);
}

TEST (ClapWrapperHosts, AHostThatCallsBackAtOnceIsNotDeadlocked)
{
    // Without a thread-check every task is queued; this host answers request_callback by calling
    // on_main_thread before returning.
    HostOptions options;
    options.threadCheck = false;
    Wrapped<RecordingProcessor> wrapped { std::make_unique<RecordingProcessor>(), options };
    auto& plugin = *wrapped.plugin;
    ASSERT_TRUE (plugin.init());
    // Makes the host re-enter the wrapper in the middle of posting a task. If the wrapper still
    // held a lock there that `on_main_thread` needs, the call would never return.
    wrapped.host.onRequestCallback = [&plugin] { plugin.plugin->on_main_thread (plugin.plugin); };

    std::atomic<bool> finished { false };
    // Posted from a thread of its own, so that a deadlock shows as a time-out here and does not
    // stop the test thread as well.
    std::thread caller ([&] {
        wrapped.processor->updateHostDisplay (juce::AudioProcessorListener::ChangeDetails().withProgramChanged (true));
        finished = true;
    });
    // Waits for the call to return, far longer than it takes on a loaded machine.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds (30);
    while (! finished.load() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for (std::chrono::milliseconds (10));
    ASSERT_TRUE (finished.load()) << "posting a task deadlocked";
    caller.join();
    // The task ran within the nested callback, and once only, though it was still being posted at
    // that moment.
    EXPECT_EQ (wrapped.host.rescans.size(), 1u);
}

// CLAP lets the latency change only while the plug-in is being activated. A change in between is
// therefore held back, and the host is asked for a restart.
TEST_F (ClapWrapperRecording, ALatencyChangeWhileActiveAsksForARestartAndIsReportedOnReactivation)
{
    plugin.start();
    auto& host = wrapped.host;
    // Starting the plug-in may already have reported a latency, so later counts are compared with
    // this one and not with zero.
    const int changedBefore = host.latencyChangedCalls.load();
    processor.setLatencySamples (123);
    EXPECT_EQ (host.restartRequests.load(), 1);
    EXPECT_EQ (host.latencyChangedCalls.load(), changedBefore);

    // The host restarts the plug-in; the new activation tells it, once.
    plugin.stopProcessing();
    plugin.deactivate();
    ASSERT_TRUE (plugin.activate (48000.0));
    EXPECT_EQ (host.latencyChangedCalls.load(), changedBefore + 1);
    EXPECT_EQ (plugin.latency->get (plugin.plugin), 123u);
    // A further restart without a new latency must not report anything, which shows that the
    // pending change was cleared by the first one.
    plugin.deactivate();
    ASSERT_TRUE (plugin.activate (48000.0));
    EXPECT_EQ (host.latencyChangedCalls.load(), changedBefore + 1);
}
