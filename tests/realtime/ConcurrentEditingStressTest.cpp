// The processor as a host and a player use it at once: an audio thread renders with MIDI, host
// automation and a moving transport while the message thread edits parameters, macros and the
// pattern, learns controllers, plays from the editor and loads presets, programs and states.
// Run under the thread sanitizer this finds data races; everywhere it checks that the output
// stays finite and that both threads made progress side by side.
#include "RealtimeHarness.h"

#include "processor/presets/FactoryPresetFiles.h"

#include <gtest/gtest.h>
#include <chrono>

namespace quarlow::test
{
namespace
{
// The message thread's side: one random edit per call.
class MessageThreadEditor
{
public:
    // Keeps a reference to the processor, which must outlive the editor, and takes over both
    // lists. The saved states must not be empty, since a state is picked without a check; an empty
    // preset list is allowed.
    MessageThreadEditor (QuarlowAudioProcessor& p, std::vector<juce::String> presetFiles, std::vector<juce::MemoryBlock> saved)
        : processor (p), presets (std::move (presetFiles)), states (std::move (saved))
    {
    }

    // The draw is 0 to 11, so each kind of edit comes up about once in twelve calls, with 11
    // falling to the default branch. Rarer actions are nested draws: a macro reset needs 1 in 12
    // and then 1 in 16, about 8 times in 1500 edits.
    void editOnce()
    {
        const auto& parameters = processor.getParameters();
        switch (rng.nextInt (12))
        {
            case 0:
            {
                auto* parameter = parameters[rng.nextInt (parameters.size())];
                parameter->beginChangeGesture();
                parameter->setValueNotifyingHost (rng.nextFloat());
                parameter->endChangeGesture();
                break;
            }
            case 1:
                processor.setMacroValue (rng.nextInt (quarlow::numMacros), rng.nextFloat(), rng.nextInt (3));
                if (rng.nextInt (4) == 0)
                    processor.randomiseMacro (rng.nextInt (quarlow::numMacros), rng.nextFloat());
                if (rng.nextInt (8) == 0)
                    processor.setMacroName (rng.nextInt (quarlow::numMacros), "m" + juce::String (rng.nextInt (100)));
                if (rng.nextInt (16) == 0)
                    processor.resetMacroValues();
                break;
            case 2:
                // The second argument runs from -1 to 126, while the step index covers 0 to 127.
                // The length below is drawn from 1 to 128, so it is never zero.
                processor.setPatternStep (rng.nextInt (128), rng.nextInt (128) - 1, rng.nextBool(), rng.nextBool(), rng.nextFloat());
                if (rng.nextInt (4) == 0)
                    processor.setPatternLength (1 + rng.nextInt (128));
                if (rng.nextInt (16) == 0)
                    processor.clearPattern();
                break;
            case 3:
                // With no presets, or when a file yields no XML, this call makes no edit.
                if (! presets.empty())
                    if (const auto xml = presets::loadFactoryPresetXml (presets[static_cast<size_t> (rng.nextInt (static_cast<int> (presets.size())))]))
                        processor.applyPresetXml (*xml, rng.nextBool());
                break;
            case 4:
            {
                const auto& state = states[static_cast<size_t> (rng.nextInt (static_cast<int> (states.size())))];
                processor.setStateInformation (state.getData(), static_cast<int> (state.getSize()));
                break;
            }
            case 5:
            {
                // Half of these saves are loaded straight back, while the audio thread may have
                // automated parameters in between.
                juce::MemoryBlock state;
                processor.getStateInformation (state);
                if (rng.nextBool())
                    processor.setStateInformation (state.getData(), static_cast<int> (state.getSize()));
                break;
            }
            case 6:
                // The lower bound of 1 keeps the random range valid when there are no programs;
                // the draw is then 0.
                processor.setCurrentProgram (rng.nextInt (std::max (1, processor.getNumPrograms())));
                break;
            case 7:
                // The note-off draws its own pitch from 24 to 95, so it matches the note-on just
                // before it only once in 72 times. Notes therefore overlap and stay held across
                // edits.
                processor.queueNoteOn (24 + rng.nextInt (72), rng.nextFloat());
                processor.queueNoteOff (24 + rng.nextInt (72));
                processor.queuePitchBend (rng.nextFloat() * 2.0f - 1.0f);
                processor.queueModWheel (rng.nextFloat());
                processor.queueChannelPressure (rng.nextFloat());
                if (rng.nextInt (8) == 0)
                    processor.queueAllNotesOff();
                break;
            case 8:
                processor.setLatchNotes (rng.nextBool());
                processor.setPreviewLoopEnabled (rng.nextBool());
                // Note-ons span 36 to 71 but the note-off is fixed at 36, so most direct notes are
                // not released here.
                processor.queueDirectNoteOn (36 + rng.nextInt (36), rng.nextFloat());
                processor.queueDirectNoteOff (36);
                break;
            case 9:
                // The parameter list holds base-class pointers, and the ID is read through
                // RangedAudioParameter; any other kind is skipped.
                if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameters[rng.nextInt (parameters.size())]))
                    processor.beginMidiLearn (ranged->getParameterID());
                if (rng.nextInt (4) == 0)
                    processor.cancelMidiLearn();
                processor.passControllerValuesToHost();
                break;
            case 10:
            {
                // What the Perform page's scope and live controls read on each tick.
                float scope[4096];
                // Both sizes fit the 4096-sample array; a larger request needs a larger array.
                processor.readScope (scope, rng.nextBool() ? 4096 : 512);
                (void) processor.getCurrentPatternStep();
                (void) processor.getCurrentPerformNote();
                (void) processor.lastHeldNote.load (std::memory_order_relaxed);
                (void) processor.heldNoteMask[0].load (std::memory_order_relaxed);
                (void) processor.heldNoteMask[1].load (std::memory_order_relaxed);
                (void) processor.latchNotes.load();
                (void) processor.isPreviewLoopEnabled();
                (void) processor.getMacroTargets (rng.nextInt (quarlow::numMacros));
                (void) processor.getPresetName();
                (void) processor.createPresetXml();
                (void) processor.engine.getOutputLevelDb();
                break;
            }
            default:
                // Either call may find nothing to undo or redo, so its result is ignored.
                if (rng.nextBool())
                    processor.undoManager.undo();
                else
                    processor.undoManager.redo();
                break;
        }
    }

private:
    QuarlowAudioProcessor& processor;
    std::vector<juce::String> presets;
    std::vector<juce::MemoryBlock> states;
    // The fixed seed repeats the same random draws on each run, but how they interleave with the
    // audio thread still varies.
    juce::Random rng { 77 };
};
} // namespace

TEST (ConcurrentEditing, MessageThreadEditsAndLoadsWhileTheAudioThreadRenders)
{
    constexpr double rate = 48000.0;
    constexpr int blockSize = 128;
    const int edits = environmentInt ("QUARLOW_STRESS_EDITS", isFullSweep() ? 20000 : 1500);

    QuarlowAudioProcessor processor;
    ScriptedPlayHead playHead;
    playHead.info.setBpm (128.0);
    playHead.info.setPpqPosition (0.0);
    playHead.info.setIsPlaying (true);
    // The processor is given a pointer to a local object, so it is detached again before the test
    // ends.
    processor.setPlayHead (&playHead);
    processor.setRateAndBufferSizeDetails (rate, blockSize);
    processor.prepareToPlay (rate, blockSize);

    auto presets = availableFactoryPresetFiles();
    // The states are captured before the audio thread starts, so no rendering runs alongside the
    // capture.
    auto states = captureStates (processor, presets);
    ASSERT_FALSE (states.empty());

    std::atomic<bool> stop { false };
    std::atomic<long long> blocks { 0 };
    std::atomic<int> faults { 0 };
    // A plain string is enough: only the audio thread writes it, and the test reads it after the
    // join.
    std::string firstFault;

    // From here to the join nothing may leave the test early, for instance through an ASSERT,
    // because destroying a joinable std::thread terminates the program.
    std::thread audio ([&] {
        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;
        midi.ensureSize (1024);
        MidiScript script (11);
        juce::Random rng (12);
        // The flag is read once per block, so a block already under way is finished before the
        // thread ends.
        while (! stop.load())
        {
            script.fill (midi, blockSize);
            if (rng.nextInt (3) == 0)
                automateRandomParameters (processor, rng, 1);
            // The play head is moved on the same thread that renders, between blocks, so its
            // position needs no lock.
            playHead.advance (rng, blockSize, rate, true);
            processor.processBlock (buffer, midi);
            // The counter rises only when a fault is found, and only the first one stores its
            // text: after three faults the count is 3 and the message describes the first.
            if (const auto fault = findNonFiniteOrDenormal (buffer); fault.found() && faults++ == 0)
                firstFault = fault.describe();
            ++blocks;
        }
    });

    // The states are moved because they are not needed here again, while the preset names are
    // copied.
    MessageThreadEditor editor (processor, presets, std::move (states));
    for (int i = 0; i < edits; ++i)
    {
        editor.editOnce();
        // The editor's 30 Hz timer would flush learnt controller values; this does it more often.
        if (i % 8 == 0)
            processor.passControllerValuesToHost();
    }
    // However fast the edits ran, the audio thread must have rendered alongside them.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds (10);
    // The deadline stops a stalled audio thread from hanging the test; the block count check below
    // then fails instead. If 200 blocks are already done, the loop does not wait at all.
    while (blocks.load() < 200 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for (std::chrono::milliseconds (1));
    // The flag must be set before the join, or the audio loop would never end. The play head is
    // detached only after the join, when no block can still be using it.
    stop.store (true);
    audio.join();
    processor.setPlayHead (nullptr);

    EXPECT_EQ (faults.load(), 0) << firstFault;
    EXPECT_GE (blocks.load(), 200);
    std::cout << "[ stress   ] " << edits << " edits, " << blocks.load() << " blocks\n";
}
} // namespace quarlow::test
