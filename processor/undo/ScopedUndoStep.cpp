/*
 * Ties an action on UndoSteps to an object's lifetime: construction enters it and destruction
 * leaves it, unless the tree's processor has no such steps.
 */
#include "ScopedUndoStep.h"

#include "processor/QuarlowAudioProcessor.h"

namespace quarlow
{
namespace
{
UndoSteps* stepsOf (juce::AudioProcessorValueTreeState& tree)
{
    auto* processor = dynamic_cast<QuarlowAudioProcessor*> (&tree.processor);
    return processor != nullptr ? &processor->undoSteps : nullptr;
}
} // namespace

ScopedUndoStep::ScopedUndoStep (UndoSteps& s, const juce::String& name) : steps (&s) { steps->enterAction (true, name); }

ScopedUndoStep::ScopedUndoStep (juce::AudioProcessorValueTreeState& tree, const juce::String& name) : steps (stepsOf (tree))
{
    if (steps != nullptr)
        steps->enterAction (true, name);
}

ScopedUndoStep::ScopedUndoStep (juce::AudioProcessorValueTreeState& tree, JoinOpenStep) : steps (stepsOf (tree))
{
    // With false the open transaction goes on, so no name is needed. Inside another scope even the
    // flag has no effect, as enterAction reads it only at the outermost level.
    if (steps != nullptr)
        steps->enterAction (false, {});
}

void ScopedUndoStep::recordSoFar()
{
    if (steps != nullptr)
        steps->recordPendingEdits();
}

ScopedUndoStep::~ScopedUndoStep()
{
    if (steps != nullptr)
        steps->leaveAction();
}
} // namespace quarlow
