#include "UndoSteps.h"

namespace quarlow
{
namespace
{
bool onMessageThread() { return juce::MessageManager::existsAndIsCurrentThread(); }
} // namespace

UndoSteps::UndoSteps (juce::AudioProcessor& p, juce::AudioProcessorValueTreeState& t, juce::UndoManager& h)
    : processor (p), tree (t), history (h), gestureOpen (static_cast<size_t> (p.getParameters().size()), false)
{
    processor.addListener (this);
}

UndoSteps::~UndoSteps()
{
    processor.removeListener (this);
    cancelPendingUpdate();
}

void UndoSteps::recordPendingEdits() { tree.copyState(); }

void UndoSteps::audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int parameterIndex)
{
    if (! onMessageThread() || parameterIndex < 0 || static_cast<size_t> (parameterIndex) >= gestureOpen.size())
        return;
    const auto slot = static_cast<size_t> (parameterIndex);
    if (gestureOpen[slot])
        return;
    gestureOpen[slot] = true;
    // No flush here: the parameter holds its listener lock around this call, and the tree's lock
    // taken under it would invert the order a state load on another thread takes them in. The
    // edits before were recorded when their gesture ended.
    if (openGestures++ == 0 && openActions == 0)
        history.beginNewTransaction();
}

void UndoSteps::audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int parameterIndex)
{
    if (! onMessageThread() || parameterIndex < 0 || static_cast<size_t> (parameterIndex) >= gestureOpen.size())
        return;
    const auto slot = static_cast<size_t> (parameterIndex);
    if (! gestureOpen[slot])
        return;
    gestureOpen[slot] = false;
    // Recorded once this call has left the parameter's lock, before the next edit can begin.
    if (--openGestures == 0 && openActions == 0)
        triggerAsyncUpdate();
}

void UndoSteps::handleAsyncUpdate() { recordPendingEdits(); }

void UndoSteps::enterAction (bool beginsStep, const juce::String& name)
{
    if (! onMessageThread() || openActions++ > 0)
        return;
    outerActionBeganStep = beginsStep;
    if (beginsStep)
    {
        // Earlier edits keep their own step.
        recordPendingEdits();
        history.beginNewTransaction (name);
    }
}

void UndoSteps::leaveAction()
{
    if (! onMessageThread() || openActions == 0 || --openActions > 0)
        return;
    recordPendingEdits();
    // Later edits without a gesture must not join the action's step; while a gesture the action
    // opened stays open (a drag that went on from it), its writes still belong to it.
    if (outerActionBeganStep && openGestures == 0)
        history.beginNewTransaction();
}

void UndoSteps::recordAction (std::unique_ptr<juce::UndoableAction> action, const juce::String& name)
{
    if (! onMessageThread() || action == nullptr || soundLent.load())
        return;
    if (openActions > 0)
    {
        history.perform (action.release());
        return;
    }
    recordPendingEdits();
    history.beginNewTransaction (name);
    history.perform (action.release());
    // Parameter edits after it begin their own step, gesture or not.
    history.beginNewTransaction();
}
} // namespace quarlow
