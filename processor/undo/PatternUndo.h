#pragma once

#include "PatternSnapshot.h"
#include "UndoSteps.h"

#include <atomic>
#include <functional>

namespace quarlow
{
// Puts the pattern's edits into the processor's undo history, beside the parameters' steps and in
// the order they were made: an edit made without an open edit scope is a step of its own, and
// everything written while a scope is open (RANDOM's whole phrase, one drag over the grid) is one
// step, taken when the outermost scope ends. Message thread; an edit made elsewhere (a test, a
// host's thread) is made but not recorded.
class PatternUndo
{
public:
    // onRestored runs after an undo or redo has put steps back; onEdited after an edit that
    // changed the pattern has been taken as a step (once per outermost scope).
    PatternUndo (PerformState& state, UndoSteps& steps, std::function<void()> onRestored, std::function<void()> onEdited = {});

    void beginEdit (const juce::String& name);
    void endEdit();
    // True while a scope is open (a press on the grid still held): an undo or redo now would
    // change the pattern under an edit whose step is not yet taken.
    bool isEditOpen() const noexcept { return openEdits > 0; }

    // A load (a host's state, a preset, a recalled sound) replaced the pattern and began the
    // history afresh: an edit still open (a drag held across it) begins its step again from the
    // loaded pattern, so that undoing it never brings back the pattern from before the load. Call
    // once the loaded pattern is in place; any thread.
    void patternReplaced() noexcept { replacements.fetch_add (1); }

private:
    // Message thread: a load since the open edit's pattern was taken takes it again.
    void takeBeforeAgainAfterALoad();

    PerformState& state;
    UndoSteps& steps;
    std::function<void()> onRestored;
    std::function<void()> onEdited;
    int openEdits = 0;
    juce::String editName;
    PatternSnapshot before;
    std::atomic<unsigned> replacements { 0 };
    unsigned replacementsSeen = 0;

    JUCE_DECLARE_NON_COPYABLE (PatternUndo)
};

// One pattern edit scope for the life of this object.
class ScopedPatternEdit
{
public:
    ScopedPatternEdit (PatternUndo& undo, const juce::String& name) : patternUndo (undo) { patternUndo.beginEdit (name); }
    ~ScopedPatternEdit() { patternUndo.endEdit(); }

    ScopedPatternEdit (const ScopedPatternEdit&) = delete;
    ScopedPatternEdit& operator= (const ScopedPatternEdit&) = delete;

private:
    PatternUndo& patternUndo;
};
} // namespace quarlow
