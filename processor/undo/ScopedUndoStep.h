#pragma once

#include "UndoSteps.h"

namespace quarlow
{
// Makes what one user action writes, in however many gestures, one undo step: the step begins
// (with the name, when given) as the scope is entered and is recorded when it is left. Scopes
// nest, and the outermost one decides. Message thread.
class ScopedUndoStep
{
public:
    explicit ScopedUndoStep (UndoSteps& steps, const juce::String& name = {});
    // The steps of the processor the tree belongs to; nothing for a tree of another processor.
    explicit ScopedUndoStep (juce::AudioProcessorValueTreeState& tree, const juce::String& name = {});

    // For writes that follow from the user's edit just made (a mirrored setting): they join the
    // step that is open instead of beginning one.
    struct JoinOpenStep
    {
    };
    static constexpr JoinOpenStep joinOpenStep {};
    ScopedUndoStep (juce::AudioProcessorValueTreeState& tree, JoinOpenStep);

    ~ScopedUndoStep();

    // Puts what was written so far into the step ahead of what follows: undo and redo then
    // replay the two parts in the order written, not in the order the tree keeps its values.
    void recordSoFar();

    ScopedUndoStep (const ScopedUndoStep&) = delete;
    ScopedUndoStep& operator= (const ScopedUndoStep&) = delete;

private:
    UndoSteps* steps = nullptr;
};
} // namespace quarlow
