#pragma once

#include "CheckedStateLoad.h"
#include "dsp/engine/SynthEngine.h"
#include "MacroTypes.h"
#include "PlaybackReadiness.h"
#include "processor/parameters/MidiLearnMap.h"
#include "processor/parameters/ParameterIdIndex.h"
#include "processor/perform/HeldNoteStack.h"
#include "processor/perform/PerformEvent.h"
#include "processor/perform/PerformParameters.h"
#include "processor/perform/PerformState.h"
#include "processor/presets/KnownPresetFile.h"
#include "processor/realtime/RealtimeContract.h"
#include "processor/realtime/SpscRing.h"
#include "processor/undo/PatternUndo.h"
#include "processor/undo/UndoSteps.h"
#include "RawParameterValueAccess.h"
#include "UiEvent.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <array>
#include <atomic>
#include <bitset>
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

// The one audio processor that the standalone program, the VST3 module and the CLAP module create.
class QuarlowAudioProcessor : public juce::AudioProcessor,
                              public quarlow::RawParameterValueAccess,
                              public quarlow::PlaybackReadiness,
                              public quarlow::CheckedStateLoad,
                              private juce::Timer
{
public:
    using UiEvent = quarlow::UiEvent;
    using UiEventType = quarlow::UiEventType;
    using HeldNote = quarlow::HeldNote;
    using PatternStep = quarlow::PatternStep;
    using PerformEvent = quarlow::PerformEvent;
    using PerformState = quarlow::PerformState;
    using MacroInfo = quarlow::MacroInfo;
    using MacroTarget = quarlow::MacroTarget;
    using MacroTargets = quarlow::MacroTargets;

    QuarlowAudioProcessor();
    ~QuarlowAudioProcessor() override;

    //==============================================================================
    const juce::String getName() const override;
    // At a rate it does not run at (quarlow::isPlayableSampleRate), or where the buffers for one
    // cannot be had, the processor stays silent until the next preparation, and says so once.
    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    bool isReadyToPlay() const noexcept override { return readyToPlay.load (std::memory_order_acquire); }
    void releaseResources() override {}
    // Silences everything at the start of the next block: voice, held notes, performance state
    // and effect tails. Safe from the audio thread.
    void reset() override { resetPending.store (true); }
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) QUARLOW_NONBLOCKING override;
    // Silent, but the synth follows the keys and the transport: a key let go while bypassed
    // must not leave its note sounding once the bypass ends.
    void processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) QUARLOW_NONBLOCKING override;
    using juce::AudioProcessor::processBlock;
    using juce::AudioProcessor::processBlockBypassed;
    double getTailLengthSeconds() const override { return 8.0; }
    bool acceptsMidi() const override { return true; }
    bool producesMidi() const override { return false; }
    bool isMidiEffect() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;
    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int, const juce::String&) override {}
    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;
    bool loadStateInformation (const void* data, int sizeInBytes) override;
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    // Message thread: copies the newest scope samples, returns how many.
    int readScope (float* dest, int maxCount);

    //==============================================================================
    // Playing from the editor (message thread). Each call queues one event for the next block;
    // a full queue drops the event.
    void queueNoteOn (int note, float velocity);
    void queueNoteOff (int note);
    void queueDirectNoteOn (int note, float velocity);
    void queueDirectNoteOff (int note);
    void queuePitchBend (float bend);
    void queueModWheel (float value);
    void queueChannelPressure (float value);
    void queueAllNotesOff();

    // Message thread: while latched, released keys keep sounding; unlatching stops them.
    void setLatchNotes (bool on);

    // Audio thread.
    bool isPerformActive() const noexcept;

    //==============================================================================
    // MIDI learn (message thread).
    int beginMidiLearn (const juce::String& parameterId);
    void cancelMidiLearn();
    bool isMidiLearnArmedFor (const juce::String& parameterId) const;
    // The id of the parameter armed for learning, empty while none is: what the editor's
    // controls show, read once for all of them.
    juce::String getMidiLearnArmedParameterId() const;
    int findParameterIndex (const juce::String& parameterId) const;
    int getControllerMapping (int controller) const noexcept { return midiLearn.getMapping (controller); }
    // What the 30 Hz timer does: passes values that learnt controllers set to the host, and tells
    // it of the mappings learnt since the last tick.
    static constexpr int controllerTickHz = 30;
    void passControllerValuesToHost();
    // An open editor may run that tick on its own frames instead, saving the process a wake per
    // tick; the processor's timer runs again once the last such editor ends. Message thread.
    void beginTicksFromEditor();
    void endTicksFromEditor();
    bool isTickingItself() const noexcept { return isTimerRunning(); }

    //==============================================================================
    // Macros. getMacroValue (the macro's parameter as it stands) may be called from any thread; the
    // rest on the message thread.
    float getMacroValue (int macro) const noexcept;
    void setMacroValue (int macro, float value, int phase);
    juce::String getMacroName (int macro) const;
    void setMacroName (int macro, const juce::String& name);
    MacroTargets getMacroTargets (int macro) const;
    MacroTarget getMacroTarget (int macro, int target) const;
    bool isMacroAssigned (int macro) const;
    void randomiseMacro (int macro, float amount);
    void randomiseAllMacros (float amount);
    void resetMacroValues();
    void writeMacrosState (juce::ValueTree& tree) const;
    void readMacrosState (const juce::ValueTree& tree);

    //==============================================================================
    // The pattern as the editor's pages see it (message thread). Edits mark the preset dirty.
    int getPatternLength() const noexcept;
    void setPatternLength (int steps);
    int getPatternStepNote (int step) const noexcept;
    int getPatternStepFlags (int step) const noexcept;
    float getPatternStepVelocity (int step) const noexcept;
    void setPatternStep (int step, int note, bool tie, bool accent, float velocity);
    void clearPattern();
    int getCurrentPatternStep() const noexcept;
    int getCurrentPerformNote() const noexcept;
    bool isPreviewLoopEnabled() const noexcept;
    void setPreviewLoopEnabled (bool on) noexcept;

    // Pattern state in the saved tree.
    void writePatternState (juce::ValueTree& tree) const;
    void readPatternState (const juce::ValueTree& tree);

    //==============================================================================
    // Saved sounds and presets (message thread, or the host's state thread).
    std::unique_ptr<juce::XmlElement> createPresetXml();
    void sanitiseParameterState (juce::ValueTree& tree);
    void pushRawValuesToParameters();
    // False, changing nothing, when the XML is not this synth's sound.
    bool applyPresetXml (const juce::XmlElement& preset, bool keepPattern);
    void loadPresetXml (const juce::XmlElement& preset);
    juce::String getPresetName() const;
    juce::String getPresetSource() const;
    void setPresetName (const juce::String& name);
    // The whole sound as a tree: parameters, macros and pattern, as createPresetXml writes it.
    juce::ValueTree captureSound();
    // Makes a captured sound the current one, parameters, macros and pattern, each changed
    // parameter in a host gesture of its own; the undo history is cleared and a running audition
    // ends without giving its lent sound's predecessor back. False, changing nothing, when the
    // tree is not this synth's sound.
    bool recallSound (const juce::ValueTree& sound);
    // Names the sound after the preset it was loaded from or saved to and clears its unsaved
    // mark; the host hears of it when that changes what its session holds. Message thread.
    void setPresetNameAndSource (const juce::String& name, const juce::String& source);
    // False, changing nothing, when the embedded init preset could not be applied.
    bool loadInitPreset();
    // True while a load, a state restore, an audition or a recall replaces the parameters: what
    // changes then is no user's edit. Any thread.
    bool isRestoringState() const noexcept { return restoringState.load(); }

    // A preview of another sound that gives the user's sound back exactly (message thread).
    // beginAudition applies the preset without touching the undo history, the dirty flag, the
    // preset name or its source, and returns the audition's token (0 when the XML is no sound of
    // this synth; nothing changes then). endAudition restores the user's sound, undo history
    // included, when that audition still runs. Meanwhile a state save stores the user's sound,
    // and a state load ends the audition without restoring over the loaded state.
    int beginAudition (const juce::XmlElement& preset);
    void endAudition (int token);
    // Gives the user's sound back from whatever audition runs: an undo or redo about to act on it.
    void endRunningAudition();
    bool isAuditionRunning (int token) const noexcept { return token != 0 && runningAudition.load() == token; }
    bool isAnyAuditionRunning() const noexcept { return runningAudition.load() != 0; }

    // Marks the preset dirty on every parameter change that is not part of a load or of an audition.
    class DirtyTracker final : public juce::AudioProcessorValueTreeState::Listener
    {
    public:
        explicit DirtyTracker (QuarlowAudioProcessor& processor);
        void parameterChanged (const juce::String& parameterId, float newValue) override;

    private:
        QuarlowAudioProcessor& processor;
    };

    // Writes a move of an audition's lent sound made on the message thread (a knob, a learnt
    // controller's tick) straight into the lent tree, outside the undo history: the tree's later
    // write-back then has nothing to record, and the user's redo survives the preview.
    class LentSoundEdits final : public juce::AudioProcessorValueTreeState::Listener
    {
    public:
        explicit LentSoundEdits (QuarlowAudioProcessor& processor);
        void parameterChanged (const juce::String& parameterId, float newValue) override;

    private:
        QuarlowAudioProcessor& processor;
    };

    //==============================================================================
    juce::UndoManager undoManager { 30000, 30 };
    juce::AudioProcessorValueTreeState apvts;
    // One undo step per user edit; it goes before the tree and the history it works on.
    quarlow::UndoSteps undoSteps { *this, apvts, undoManager };
    juce::ChangeBroadcaster macroChangeBroadcaster;
    juce::ChangeBroadcaster patternChangeBroadcaster;
    quarlow::dsp::SynthEngine engine;

private:
    quarlow::PerformState performState;
    quarlow::PerformParameterPointers performParameters;
    quarlow::HeldNoteStack heldNotes;

public:
    // Published for the editor: the newest held note (-1 when none) and a 128-bit held mask.
    const std::atomic<int>& lastHeldNote = heldNotes.lastHeldNote;
    const std::atomic<std::uint64_t> (&heldNoteMask)[2] = heldNotes.heldNoteMask;

    std::atomic<bool> latchNotes { false };
    std::atomic<bool> patternLock { false };
    std::atomic<bool>& previewLoop = performState.previewLoop;
    // The pattern's edits as steps of the undo history: each call of setPatternStep,
    // setPatternLength or clearPattern is one, and a ScopedPatternEdit gathers the writes of one
    // user action (RANDOM's phrase, one drag over the grid) into one.
    quarlow::PatternUndo patternUndo { performState, undoSteps, [this] { patternRestoredByUndo(); },
                                       [this] { tellHostOfStateEdit(); } };

    std::atomic<float> cpuLoadPercent { 0.0f };
    // How many times a reset has cleared the engine (voice, effect tails, scope and meter) since
    // construction. Written by the audio thread; any thread.
    std::uint32_t getEngineClearCount() const noexcept { return engineClears.load (std::memory_order_relaxed); }
    // The tempo the host reported for the latest block, 0 when it reported none. Published by the
    // audio thread so that the editor never asks the play head itself.
    std::atomic<double> hostTempoBpm { 0.0 };
    std::atomic<bool> presetDirty { false };
    // Kept for the editors of this instance, so that one opened later still asks before replacing
    // a preset file written elsewhere since an earlier one loaded or saved it. Message thread.
    std::optional<quarlow::KnownPresetFile> knownPresetFile;
    int activeView = 0;
    int canvasDisclosure = 0;
    std::atomic<bool> resetPending { false };
    // The level the sound in place plays its diode curves at (a sound saved before the diode was
    // levelled keeps its original one); set with the parameter tree, read by the audio thread.
    quarlow::dsp::DiodeLevel getDiodeLevel() const noexcept { return soundDiodeLevel.load (std::memory_order_relaxed); }

    // Parallel to getParameters(): entry i is parameter i and the address of its raw value.
    const std::vector<juce::RangedAudioParameter*>& getRangedParameters() const noexcept { return rangedParameters; }
    const std::vector<std::atomic<float>*>& getRawParameterValues() const noexcept { return rawParameterValues; }
    // The indices of those lists by parameter id.
    const quarlow::ParameterIdIndex& getParameterIds() const noexcept { return parameterIds; }
    std::atomic<float>* getRawValueOfParameter (int index) const noexcept override
    {
        return index >= 0 && static_cast<size_t> (index) < rawParameterValues.size() ? rawParameterValues[static_cast<size_t> (index)]
                                                                                     : nullptr;
    }

    // The tempo a block runs at: the host's when it gives a usable one, else params::lfoSyncBpm.
    struct BlockTempo
    {
        double bpm = 120.0;
        double hostBpm = 0.0; // the host's own tempo, 0 when it gave no usable one
        double ppq = std::numeric_limits<double>::quiet_NaN(); // none; negative in a pre-roll
        bool playing = false;
    };
    BlockTempo readBlockTempo() const noexcept;

private:
    void timerCallback() override;
    // Makes the factory program a preset source names the current one; true when that changed it.
    bool followProgramOfSource (const juce::String& source);
    // Logs why a host's state was not loaded; false, for the load to answer.
    static bool refuseState (const juce::String& reason);

    // Audio thread.
    void resetPerformance() noexcept;
    void drainUiEvents() noexcept;
    void handleUiEvent (const UiEvent& event) noexcept;
    void handleMidiMessage (const juce::MidiMessage& message) noexcept;
    void handleNoteOn (int note, float velocity) noexcept;
    void handleNoteOff (int note) noexcept;
    bool releaseOnPerformModeChange() noexcept;
    void latchMacroValues() noexcept;
    // A macro's parameter, 0..1; the fallback when it has none. Any thread.
    float readMacroParameter (size_t macro, float fallback) const noexcept;
    void renderWithEvents (juce::AudioBuffer<float>& buffer, const juce::MidiBuffer& midi, int numSamples,
                           bool splitAtKeys) noexcept;
    void dispatchPerformEvent (const PerformEvent& event) noexcept;
    void updateCpuLoad (juce::int64 startTicks, int numSamples) noexcept;
    void refusePreparation (const juce::String& reason);

    void pushUiEvent (UiEventType type, int note, float value) noexcept;
    void patternRestoredByUndo();
    // Tells the host (every listener of the processor) that the saved state changed outside the
    // parameters, whose changes hosts hear on their own: without it a host closes without asking
    // to save the pattern, a macro's name or a learnt controller. Only the user's own edits tell
    // (a preset loaded or saved names the sound anew); a state load, an audition or a host's
    // program change leaves nothing new to save, and an edit of an auditioned sound goes with it.
    // Message thread.
    void tellHostOfStateEdit();
    // Names the sound and its source and clears its unsaved mark without telling the host of a
    // state edit (a host's program change); true when any of the three changed.
    bool storePresetNameAndSource (const juce::String& name, const juce::String& source);
    juce::ValueTree createStateTree();
    void writeControllerValuesNotYetHeard (juce::ValueTree& tree) const;
    // Puts the pattern, its root and its division as they are now into a preset about to load.
    void keepPatternIn (juce::ValueTree& preset);
    // The user's sound: the state tree, or during an audition the sound it lent the parameters from.
    juce::ValueTree createUserSoundTree();
    void writeStateInformation (juce::MemoryBlock& destData);
    void replaceParameterTree (const juce::ValueTree& tree);
    void takeMacroValuesFromParameters();
    void swapParameterTree (const juce::ValueTree& tree);
    // Takes the diode level of a tree about to become the parameter tree.
    void takeDiodeLevelOf (const juce::ValueTree& tree);
    void restoreAuditionedSound();
    void dropAudition();
    void writeMacroParameter (int macro, float value, int phase);

    std::vector<juce::RangedAudioParameter*> rangedParameters;
    std::vector<std::atomic<float>*> rawParameterValues;
    // Made by the constructor once the two lists above are complete.
    quarlow::ParameterIdIndex parameterIds;
    std::atomic<float>* tempoParameterValue = nullptr;
    std::atomic<float>* legatoParameterValue = nullptr;
    std::atomic<float>* performModeParameterValue = nullptr;
    std::array<juce::RangedAudioParameter*, quarlow::numMacros> macroParameters {};
    std::array<std::atomic<float>*, quarlow::numMacros> macroRawValues {};
    std::array<int, quarlow::numMacros> macroParameterIndices {}; // for a learnt controller's pending move
    // Each macro's eight target slots, found once: the editor reads them on every refresh.
    struct MacroTargetParameters
    {
        juce::AudioParameterChoice* destination = nullptr;
        std::atomic<float>* depth = nullptr;
    };
    std::array<std::array<MacroTargetParameters, 8>, quarlow::numMacros> macroTargetParameters {};
    // Hosts ask from threads of their own.
    std::atomic<int> currentProgram { 0 };

    quarlow::MidiLearnMap midiLearn { rangedParameters, rawParameterValues };
    // The map's count of learnt mappings that the host has been told of. Message thread.
    unsigned learntMappingsTold = 0;
    int editorsTicking = 0;
    quarlow::SpscRing<UiEvent, 256> uiEvents;
    // The queue keeps this many slots for releases: with no audio running nothing drains it, and a
    // key's release dropped from a full queue would leave its note playing once audio starts.
    static constexpr std::size_t releaseRoom = 32;
    // Keys (held-note stack, direct) whose note-on found no room: their release is dropped too.
    // Message thread only, as the queue's producer.
    std::array<std::bitset<128>, 2> refusedNoteOns {};
    // Unlatching must stop the latched notes even when the event queue is full.
    std::atomic<bool> latchReleasePending { false };
    bool wasPerformActive = false;
    // Audio thread: a reset has cleared the engine in this block and nothing has played or rendered
    // the voice since, so a further reset has nothing to clear. A host's stop may send
    // all-notes-off and all-sound-off on every channel; clearing the effects' lines for each of
    // them took longer than the block at 96 kHz.
    bool engineAtRest = false;
    std::atomic<std::uint32_t> engineClears { 0 };
    // The latest preparation succeeded: the engine's buffers fit the rate and the block size.
    std::atomic<bool> readyToPlay { false };
    std::atomic<quarlow::dsp::DiodeLevel> soundDiodeLevel { quarlow::dsp::DiodeLevel::matched };
    static_assert (std::atomic<quarlow::dsp::DiodeLevel>::is_always_lock_free);
    // A refused preparation was reported; the next success allows the next report.
    bool refusalReported = false;

    juce::CriticalSection presetLock;
    juce::String presetName, presetSource;

    juce::CriticalSection macroLock;
    std::array<MacroInfo, quarlow::numMacros> macros = quarlow::defaultMacros();
    std::array<std::atomic<float>, quarlow::numMacros> macroValues {};

    // Set while a preset or state replaces the parameters: those changes are not edits. Read by
    // the dirty tracker on whichever thread reports a change, the audio thread under automation.
    std::atomic<bool> restoringState { false };
    DirtyTracker dirtyTracker { *this };
    LentSoundEdits lentSoundEdits { *this };

    // The running audition: the user's own parameter tree (the very object, so that the undo
    // history's actions find their targets again), its saved bytes for host saves, and what lives
    // beside the tree. The lock serialises the audition with the host's state calls.
    juce::CriticalSection auditionLock;
    std::atomic<int> runningAudition { 0 };
    int lastAuditionToken = 0;
    juce::ValueTree auditionUserTree;
    juce::ValueTree auditionUserExtras;
    juce::MemoryBlock auditionUserState;
    std::array<float, quarlow::numMacros> auditionMacroValues {};
    bool auditionPreviewLoop = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QuarlowAudioProcessor)
};
