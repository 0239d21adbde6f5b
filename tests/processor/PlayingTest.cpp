#include "processor/realtime/SpscRing.h"
#include "ProcessorFixture.h"

#include <cstdint>
#include <functional>
#include <vector>

using quarlow::test::ProcessorFixture;

TEST (SpscRing, HoldsOneLessThanItsSlotsInOrderAndDropsTheRest)
{
    quarlow::SpscRing<int, 256> ring;
    int accepted = 0;
    for (int i = 0; i < 256; ++i)
        accepted += ring.push (i) ? 1 : 0;
    EXPECT_EQ (accepted, 255);

    std::vector<int> seen;
    ring.drain ([&] (int v) {
        seen.push_back (v);
        if (v == 1)
        {
            EXPECT_TRUE (ring.push (1000)); // a slot freed during the drain; the item waits for the next one
        }
    });
    ASSERT_EQ (seen.size(), 255u);
    for (int i = 0; i < 255; ++i)
        EXPECT_EQ (seen[static_cast<size_t> (i)], i);

    seen.clear();
    ring.drain ([&] (int v) { seen.push_back (v); });
    EXPECT_EQ (seen, std::vector<int> { 1000 });
}

using EditorEvents = ProcessorFixture;

TEST_F (EditorEvents, NotesAreClampedAndPlayedAtTheNextBlock)
{
    processor->queueNoteOn (200, 1.7f);
    EXPECT_EQ (currentNote(), -1) << "nothing acts before the audio thread drains";
    runBlock();
    EXPECT_EQ (currentNote(), 127);
    EXPECT_TRUE (isHeld (127));

    processor->queueNoteOff (300);
    processor->queueNoteOn (-5, 0.5f);
    runBlock();
    EXPECT_EQ (currentNote(), 0);
    EXPECT_EQ (lastHeldNote(), 0);
}

TEST_F (EditorEvents, VelocityZeroNoteOnIsANoteOff)
{
    processor->queueNoteOn (45, 0.8f);
    runBlock();
    ASSERT_EQ (currentNote(), 45);
    processor->queueNoteOn (45, 0.0f);
    runBlock();
    EXPECT_EQ (currentNote(), -1);
    EXPECT_FALSE (isHeld (45));
    EXPECT_EQ (lastHeldNote(), -1);
}

TEST_F (EditorEvents, PitchBendMapsOntoTheWheelRange)
{
    struct Row
    {
        float bend;
        float semitones;
    };
    const Row rows[] = { { 2.0f, 16383.0f }, { 1.0f, 16383.0f }, { 0.0f, 8192.0f }, { -1.0f, 1.0f }, { -7.0f, 1.0f } };
    for (const auto& row : rows)
    {
        processor->queuePitchBend (row.bend);
        runBlock();
        EXPECT_NEAR (processor->engine.getPitchBendSemitones(), (row.semitones - 8192.0f) / 8192.0f * 2.0f, 1.0e-6f)
            << row.bend;
    }
}

TEST_F (EditorEvents, AllNotesOffThenANoteInOneBlockResetsFirst)
{
    processor->queueNoteOn (40, 0.8f);
    processor->queueNoteOn (43, 0.8f);
    runBlock();
    processor->queueAllNotesOff();
    processor->queueNoteOn (50, 0.7f);
    runBlock();
    EXPECT_EQ (currentNote(), 50);
    EXPECT_FALSE (isHeld (40));
    EXPECT_FALSE (isHeld (43));
}

TEST_F (EditorEvents, UnlatchingStopsNotesEvenWithAFullQueue)
{
    processor->setLatchNotes (true);
    processor->queueNoteOn (40, 0.8f);
    runBlock();
    processor->queueNoteOff (40);
    runBlock();
    EXPECT_EQ (currentNote(), 40) << "latched: the release is ignored";

    for (int i = 0; i < 300; ++i)
        processor->queueModWheel (0.5f); // fills the queue
    processor->setLatchNotes (false);
    EXPECT_FALSE (processor->latchNotes.load());
    runBlock();
    EXPECT_EQ (currentNote(), -1);
    EXPECT_FALSE (isHeld (40));
}

// With no audio running nothing drains the queue: keys and wheel moves pile up. A key's release
// must still find room once the queue is full of other events, or its note plays on for ever
// when audio starts.
TEST_F (EditorEvents, AReleaseFindsRoomInAQueueFilledWhileNoAudioRuns)
{
    const std::function<void()> fillers[] = {
        [this] { processor->queueModWheel (0.5f); },
        [this] { processor->queueNoteOn (50, 0.8f); processor->queueNoteOff (50); },
    };
    for (const auto& fill : fillers)
    {
        processor->queueNoteOn (40, 0.8f);
        processor->queueDirectNoteOn (41, 0.8f);
        for (int i = 0; i < 300; ++i)
            fill();
        processor->queueNoteOff (40);
        processor->queueDirectNoteOff (41);
        runBlock();
        EXPECT_FALSE (isHeld (40));
        EXPECT_EQ (currentNote(), -1);
        runBlock();
    }
}

using HostMidi = ProcessorFixture;

TEST_F (HostMidi, LastNotePriorityReturnsToHeldNotes)
{
    runBlockWith (juce::MidiMessage::noteOn (1, 48, 0.8f));
    runBlockWith (juce::MidiMessage::noteOn (2, 52, 0.8f)); // every channel alike
    EXPECT_EQ (currentNote(), 52);
    runBlockWith (juce::MidiMessage::noteOff (1, 52));
    EXPECT_EQ (currentNote(), 48);
    runBlockWith (juce::MidiMessage::noteOn (1, 55, 0.8f));
    runBlockWith (juce::MidiMessage::noteOn (1, 48, 0.8f)); // struck again: moves to the top, once
    runBlockWith (juce::MidiMessage::noteOff (1, 55));
    EXPECT_EQ (currentNote(), 48);
    runBlockWith (juce::MidiMessage::noteOff (1, 48));
    EXPECT_EQ (currentNote(), -1);
    EXPECT_EQ (lastHeldNote(), -1);
    runBlockWith (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 0)); // velocity 0 is a note-off
    EXPECT_EQ (currentNote(), -1);
}

// A host's bypass mutes the synth; the keys played meanwhile still count: a note let go while
// bypassed ends, and one pressed while bypassed sounds once the bypass ends.
TEST_F (HostMidi, KeysPlayedWhileBypassedCountOnceTheBypassEnds)
{
    const auto bypassedBlockWith = [this] (const juce::MidiMessage& message)
    {
        juce::MidiBuffer midi;
        midi.addEvent (message, 0);
        juce::AudioBuffer<float> buffer (2, blockSize);
        processor->processBlockBypassed (buffer, midi);
        EXPECT_EQ (buffer.getMagnitude (0, blockSize), 0.0f);
    };
    const auto peakOver = [this] (int blocks)
    {
        float peak = 0.0f;
        for (int b = 0; b < blocks; ++b)
        {
            juce::AudioBuffer<float> buffer (2, blockSize);
            juce::MidiBuffer none;
            processor->processBlock (buffer, none);
            peak = std::max (peak, buffer.getMagnitude (0, blockSize));
        }
        return peak;
    };

    runBlockWith (juce::MidiMessage::noteOn (1, 48, 0.8f));
    ASSERT_EQ (currentNote(), 48);
    bypassedBlockWith (juce::MidiMessage::noteOff (1, 48));
    EXPECT_FALSE (isHeld (48));
    peakOver (200); // the release and the effects' tails die away
    EXPECT_EQ (peakOver (4), 0.0f) << "the note let go while bypassed sounds on";

    bypassedBlockWith (juce::MidiMessage::noteOn (1, 43, 0.8f));
    EXPECT_TRUE (isHeld (43));
    EXPECT_GT (peakOver (4), 0.0f);
}

TEST_F (HostMidi, AllNotesOffAndAllSoundOffReset)
{
    for (const auto& reset : { juce::MidiMessage::allNotesOff (1), juce::MidiMessage::allSoundOff (3) })
    {
        processor->setLatchNotes (true);
        processor->previewLoop.store (true);
        runBlockWith (juce::MidiMessage::noteOn (1, 40, 0.8f));
        runBlockWith (reset);
        EXPECT_EQ (currentNote(), -1);
        EXPECT_FALSE (isHeld (40));
        EXPECT_FALSE (processor->latchNotes.load());
        EXPECT_FALSE (processor->previewLoop.load());
    }
}

// A host's stop may send all-notes-off, and all-sound-off, on every channel at once. Clearing the
// effects' lines for each of them took longer than a 256-sample block at 96 kHz, so the stop
// broke the audio. A clearing is needed again only once the voice has played or rendered since
// the last one; a key between two resets still ends.
TEST_F (HostMidi, AHostStopResettingEveryChannelClearsTheEngineOnce)
{
    using Message = juce::MidiMessage;
    struct Timed
    {
        Message message;
        int sample;
    };
    struct Row
    {
        const char* name;
        std::vector<std::vector<Timed>> blocks;
        std::uint32_t clears;
    };
    const auto everyChannel = [] (std::function<std::vector<Message> (int)> messagesFor, int sample = 0)
    {
        std::vector<Timed> block;
        for (int channel = 1; channel <= 16; ++channel)
            for (const auto& message : messagesFor (channel))
                block.push_back ({ message, sample });
        return block;
    };
    const Row rows[] = {
        { "all-notes-off on 16 channels", { everyChannel ([] (int c) { return std::vector { Message::allNotesOff (c) }; }) }, 1 },
        { "all-notes-off and all-sound-off on 16 channels",
          { everyChannel ([] (int c) { return std::vector { Message::allNotesOff (c), Message::allSoundOff (c) }; }) }, 1 },
        { "with the sustain pedal and the wheel put back between them",
          { everyChannel ([] (int c) { return std::vector { Message::allNotesOff (c), Message::controllerEvent (c, 64, 0),
                                                            Message::pitchWheel (c, 8192) }; }) }, 1 },
        { "a key between two resets",
          { { { Message::allNotesOff (1), 0 }, { Message::noteOn (1, 40, 0.8f), 0 }, { Message::allNotesOff (2), 0 } } }, 2 },
        { "a key released between two resets",
          { { { Message::allNotesOff (1), 0 }, { Message::noteOff (1, 40), 0 }, { Message::allNotesOff (2), 0 } } }, 2 },
        { "sound rendered between two resets", { { { Message::allNotesOff (1), 0 }, { Message::allNotesOff (1), 100 } } }, 2 },
        { "one reset in each of two blocks", { { { Message::allNotesOff (1), 0 } }, { { Message::allNotesOff (1), 0 } } }, 2 },
    };
    for (const auto& row : rows)
    {
        runBlockWith (Message::noteOn (1, 45, 0.8f));
        const auto before = processor->getEngineClearCount();
        for (const auto& block : row.blocks)
        {
            juce::MidiBuffer midi;
            for (const auto& timed : block)
                midi.addEvent (timed.message, timed.sample);
            runBlock (midi);
        }
        EXPECT_EQ (processor->getEngineClearCount() - before, row.clears) << row.name;
        EXPECT_EQ (currentNote(), -1) << row.name;
        EXPECT_EQ (lastHeldNote(), -1) << row.name;
    }
}

TEST_F (HostMidi, PerformModeOnlyFillsTheStack)
{
    setParameter ("performMode", 1.0f); // sequencer: its first step comes a step after the key
    runBlockWith (juce::MidiMessage::noteOn (1, 40, 0.8f));
    EXPECT_EQ (currentNote(), -1);
    EXPECT_TRUE (isHeld (40));
    EXPECT_EQ (lastHeldNote(), 40);
}

TEST_F (HostMidi, ChangingPerformModeReleasesADirectlyPlayedNote)
{
    runBlockWith (juce::MidiMessage::noteOn (1, 40, 0.8f));
    ASSERT_EQ (currentNote(), 40);
    setParameter ("performMode", 1.0f);
    runBlockWith (juce::MidiMessage::noteOff (1, 40)); // would no longer reach the voice
    EXPECT_EQ (currentNote(), -1);
}

// The layer goes off between two blocks' checks, and a key comes before the next check: the key
// plays straight to the voice and must keep sounding, not be released as the layer's note, by
// the processor or by the layer itself.
TEST_F (HostMidi, AKeyPlayedJustAfterThePerformLayerStopsKeepsSounding)
{
    struct Row
    {
        const char* name;
        std::function<void()> startLayer;
        std::function<void()> stopThenPlay; // ends with key 47 down
    };
    const auto hostBlock = [this] (std::initializer_list<std::pair<juce::MidiMessage, int>> events)
    {
        juce::MidiBuffer midi;
        for (const auto& [message, at] : events)
            midi.addEvent (message, at);
        runBlock (midi);
    };
    juce::MemoryBlock withoutLayer;
    processor->getStateInformation (withoutLayer);
    const Row rows[] = {
        { "host clearing while the preview loop plays, key in the same block",
          [this] { processor->setPatternStep (0, 36, false, false, 0.8f); processor->previewLoop.store (true); },
          [&] { hostBlock ({ { juce::MidiMessage::allNotesOff (1), 0 }, { juce::MidiMessage::noteOn (1, 47, 0.8f), 100 } }); } },
        { "sound auditioned while the preview loop plays (clearing, then its note)",
          [this] { processor->setPatternStep (0, 36, false, false, 0.8f); processor->previewLoop.store (true); },
          [this] { processor->queueAllNotesOff(); processor->queueNoteOn (47, 0.8f); runBlock(); } },
        { "a project without the layer loaded over an arpeggio, a note queued before the next block",
          [this] { setParameter ("performMode", 2.0f); },
          [&] { processor->setStateInformation (withoutLayer.getData(), (int) withoutLayer.getSize());
                processor->queueNoteOn (47, 0.8f); runBlock(); } },
        { "sound without the layer auditioned over an arpeggio (clearing, then its note)",
          [this] { setParameter ("performMode", 2.0f); },
          [this] { setParameter ("performMode", 0.0f); processor->queueAllNotesOff(); processor->queueNoteOn (47, 0.8f); runBlock(); } },
        { "arpeggiator switched off in the editor, then a key on the on-screen keyboard before the next block",
          [this] { setParameter ("performMode", 2.0f); },
          [this] { setParameter ("performMode", 0.0f); processor->queueNoteOn (47, 0.8f); runBlock(); } },
        { "preview loop stopped in the editor, then a key on the on-screen keyboard before the next block",
          [this] { processor->setPatternStep (0, 36, false, false, 0.8f); processor->previewLoop.store (true); },
          [this] { processor->previewLoop.store (false); processor->queueNoteOn (47, 0.8f); runBlock(); } },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        SetUp();
        row.startLayer();
        runBlockWith (juce::MidiMessage::noteOn (1, 40, 0.8f));
        for (int block = 0; block < 100 && currentNote() < 0; ++block)
            runBlock();
        ASSERT_GE (currentNote(), 0) << "the layer plays a note before it stops";
        row.stopThenPlay();
        runBlock();
        runBlock();
        EXPECT_EQ (currentNote(), 47);
    }
}

TEST_F (HostMidi, ModWheelPitchWheelAndPressureReachTheEngine)
{
    runBlockWith (juce::MidiMessage::controllerEvent (1, 1, 127));
    EXPECT_EQ (processor->engine.getModWheel(), 1.0f);
    runBlockWith (juce::MidiMessage::pitchWheel (1, 0));
    EXPECT_NEAR (processor->engine.getPitchBendSemitones(), -2.0f, 1.0e-6f);
    runBlockWith (juce::MidiMessage::channelPressureChange (1, 64));
    EXPECT_NEAR (processor->engine.getChannelPressure(), 64.0f / 127.0f, 1.0e-6f);
}

using MidiLearn = ProcessorFixture;

TEST_F (MidiLearn, LearntControllerMovesTheParameterAtOnceAndReachesTheHost)
{
    EXPECT_EQ (processor->beginMidiLearn ("noSuchParameter"), -1);
    EXPECT_FALSE (processor->isMidiLearnArmedFor ("filterCutoff"));

    const int index = processor->beginMidiLearn ("filterCutoff");
    EXPECT_EQ (index, processor->findParameterIndex ("filterCutoff"));
    EXPECT_TRUE (processor->isMidiLearnArmedFor ("filterCutoff"));

    setParameter ("filterCutoff", 500.0f);
    runBlockWith (juce::MidiMessage::controllerEvent (1, 74, 127));
    EXPECT_FALSE (processor->isMidiLearnArmedFor ("filterCutoff"));
    EXPECT_EQ (processor->getControllerMapping (74), index);
    EXPECT_NEAR (plainValue ("filterCutoff"), 20000.0f, 0.5f) << "the engine hears it at once";
}

TEST_F (MidiLearn, ControllerValuesReachTheSavedState)
{
    int listenerCalls = 0;
    struct Counter final : juce::AudioProcessorValueTreeState::Listener
    {
        explicit Counter (int& c) : calls (c) {}
        void parameterChanged (const juce::String&, float) override { ++calls; }
        int& calls;
    } counter (listenerCalls);
    processor->apvts.addParameterListener ("filterReso", &counter);

    juce::MemoryBlock state;
    processor->beginMidiLearn ("filterReso");
    for (const int value : { 30, 100 })
    {
        runBlockWith (juce::MidiMessage::controllerEvent (1, 20, value));
        processor->passControllerValuesToHost(); // the processor's timer tick
        processor->getStateInformation (state);
    }
    processor->apvts.removeParameterListener ("filterReso", &counter);
    EXPECT_EQ (listenerCalls, 2) << "the tree's listeners hear every value";
    EXPECT_NEAR (processor->apvts.getParameter ("filterReso")->getValue(), 100.0f / 127.0f, 1.0e-5f);

    QuarlowAudioProcessor fresh;
    fresh.setStateInformation (state.getData(), static_cast<int> (state.getSize()));
    EXPECT_NEAR (fresh.apvts.getRawParameterValue ("filterReso")->load(), 100.0f / 127.0f, 1.0e-5f);
}

TEST_F (MidiLearn, MappingsAndSteppedParameters)
{
    processor->beginMidiLearn ("osc1Semitone");
    runBlockWith (juce::MidiMessage::controllerEvent (1, 20, 70));
    EXPECT_EQ (plainValue ("osc1Semitone"), std::round (plainValue ("osc1Semitone"))) << "whole steps only";

    processor->beginMidiLearn ("drive"); // controller 20 moves to another parameter
    runBlockWith (juce::MidiMessage::controllerEvent (1, 20, 0));
    processor->beginMidiLearn ("drive"); // and a second controller joins it
    runBlockWith (juce::MidiMessage::controllerEvent (1, 21, 127));
    EXPECT_EQ (processor->getControllerMapping (20), processor->findParameterIndex ("drive"));
    EXPECT_EQ (processor->getControllerMapping (21), processor->findParameterIndex ("drive"));
    EXPECT_NEAR (plainValue ("drive"), 24.0f, 1.0e-4f);

    processor->beginMidiLearn ("oscDrift"); // controller 1 drives it and still the wheel
    runBlockWith (juce::MidiMessage::controllerEvent (1, 1, 127));
    EXPECT_NEAR (plainValue ("oscDrift"), 1.0f, 1.0e-6f);
    EXPECT_EQ (processor->engine.getModWheel(), 1.0f);

    processor->beginMidiLearn ("filterReso"); // reset controllers never map
    runBlockWith (juce::MidiMessage::allNotesOff (1));
    EXPECT_EQ (processor->getControllerMapping (123), -1);
    EXPECT_TRUE (processor->isMidiLearnArmedFor ("filterReso"));
    processor->cancelMidiLearn();
    EXPECT_FALSE (processor->isMidiLearnArmedFor ("filterReso"));
}

// Controllers 120 to 127 are channel mode messages, not controls: a host's transport stop sends
// "reset all controllers", and taken while learning it would map the control to a message that
// drags it to 0 at every stop.
TEST_F (MidiLearn, ChannelModeMessagesNeverCompleteLearning)
{
    for (const int controller : { 121, 122, 124, 125, 126, 127 })
    {
        SCOPED_TRACE (controller);
        setParameter ("filterCutoff", 812.0f);
        processor->beginMidiLearn ("filterCutoff");
        runBlockWith (juce::MidiMessage::controllerEvent (1, controller, 0));
        EXPECT_EQ (processor->getControllerMapping (controller), -1);
        EXPECT_TRUE (processor->isMidiLearnArmedFor ("filterCutoff"));
        EXPECT_NEAR (plainValue ("filterCutoff"), 812.0f, 0.01f);
        processor->cancelMidiLearn();
    }
}

// A learnt controller moves its parameter in the sound at once, before any tick tells the host:
// a macro too, or a bounce that runs blocks back to back plays the sweep late or not at all.
TEST_F (MidiLearn, ALearntControllerMovesAMacroInTheVoiceAtOnce)
{
    processor->beginMidiLearn ("macro1Value");
    runBlockWith (juce::MidiMessage::noteOn (1, 40, 0.8f));
    runBlockWith (juce::MidiMessage::controllerEvent (1, 22, 127));
    runBlock(); // no tick in between
    ASSERT_EQ (processor->getControllerMapping (22), processor->findParameterIndex ("macro1Value"));
    ASSERT_NEAR (plainValue ("macro1Value"), 1.0f, 1.0e-6f);
    EXPECT_NEAR (processor->engine.getLiveModulationValues()->get (quarlow::dsp::sourceMacro1), 1.0f, 1.0e-6f)
        << "the voice still plays the macro where it stood";

    processor->passControllerValuesToHost();
    runBlock();
    EXPECT_NEAR (processor->engine.getLiveModulationValues()->get (quarlow::dsp::sourceMacro1), 1.0f, 1.0e-6f);
}

// Legato glides only from a note that still sounds. When the voice was released under held keys,
// a new key starts its own note, or it would stay silent however long it is held.
TEST_F (HostMidi, ANewKeyAfterTheVoiceWasReleasedUnderAHeldKeyStartsItsOwnNote)
{
    struct Row
    {
        const char* name;
        float performMode; // what plays keys 40 and 43 at first
        std::function<void (QuarlowAudioProcessor&)> releaseTheVoice;
    };
    const Row rows[] = {
        { "the arpeggiator turned off", 2.0f, [] (QuarlowAudioProcessor& p) {
             auto* mode = p.apvts.getParameter ("performMode");
             mode->setValueNotifyingHost (mode->convertTo0to1 (0.0f));
         } },
        { "the editor's direct note-off", 0.0f, [] (QuarlowAudioProcessor& p) { p.queueDirectNoteOff (43); } },
    };
    for (const auto& row : rows)
    {
        SetUp();
        setParameter ("legato", 1.0f);
        setParameter ("performMode", row.performMode);
        runBlockWith (juce::MidiMessage::noteOn (1, 40, 0.8f));
        runBlockWith (juce::MidiMessage::noteOn (1, 43, 0.8f));
        for (int i = 0; i < 20; ++i)
            runBlock();
        ASSERT_TRUE (processor->engine.getVoice().isActive()) << row.name;

        row.releaseTheVoice (*processor);
        runBlock();
        runBlockWith (juce::MidiMessage::noteOff (1, 43)); // nothing sounds to go back from
        for (int i = 0; i < 200; ++i) // a second: the release of 0.2 s is over, key 40 still held
            runBlock();
        ASSERT_FALSE (processor->engine.getVoice().isActive()) << row.name;

        runBlockWith (juce::MidiMessage::noteOn (1, 45, 0.8f));
        for (int i = 0; i < 20; ++i)
            runBlock();
        EXPECT_EQ (currentNote(), 45) << row.name;
        EXPECT_TRUE (processor->engine.getVoice().isActive()) << row.name << ": the new key stays silent";
    }
}
