#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <memory>
#include <vector>

namespace quarlow
{
// Cuts the parameter tree's undo history into one step per user edit: a change gesture begun on
// the message thread while no other is open begins a step, and an action that writes several
// parameters (ScopedUndoStep) is one step however many gestures it opens. Changes made without a
// gesture (host automation, values set by code) join the step that is open. Gestures reported on
// other threads are left alone: the history belongs to the message thread.
class UndoSteps final : private juce::AudioProcessorListener, private juce::AsyncUpdater
{
public:
    UndoSteps (juce::AudioProcessor& processor, juce::AudioProcessorValueTreeState& tree, juce::UndoManager& history);
    ~UndoSteps() override;

    // The tree hands parameter changes to the history only when it copies them into its state (on
    // its own timer, or when asked for a copy): asking now puts the edits made so far into the step
    // they were made in. Message thread.
    void recordPendingEdits();

    // The scope of one user action (see ScopedUndoStep); scopes nest, the outermost decides.
    // beginsStep false: the action belongs to the step already open. Message thread; elsewhere
    // nothing happens.
    void enterAction (bool beginsStep, const juce::String& name);
    void leaveAction();

    // Records an edit made outside the parameter tree (the pattern) as a step of its own, after
    // the parameter edits made before it; inside an open action it joins that action's step. The
    // edit is already made: the action's first perform must change nothing. Message thread;
    // elsewhere the action is dropped.
    void recordAction (std::unique_ptr<juce::UndoableAction> action, const juce::String& name);

    // While another sound is only lent to the parameters (a preset's preview), the actions recorded
    // are edits of that sound: they go with it, and the user's history, redo included, stays as it
    // was. Any thread.
    void setSoundLent (bool lent) noexcept { soundLent.store (lent); }

private:
    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int parameterIndex) override;
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int parameterIndex) override;
    void handleAsyncUpdate() override;

    juce::AudioProcessor& processor;
    juce::AudioProcessorValueTreeState& tree;
    juce::UndoManager& history;
    // Message thread only, as everything below.
    std::vector<bool> gestureOpen;
    int openGestures = 0;
    int openActions = 0;
    bool outerActionBeganStep = false;
    std::atomic<bool> soundLent { false };

    JUCE_DECLARE_NON_COPYABLE (UndoSteps)
};
} // namespace quarlow
