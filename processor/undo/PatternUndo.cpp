/*
 * Turns nested edit scopes into single undo steps: the outermost begin captures the pattern, and
 * the matching end captures it again and records the difference. A load only raises a counter; the
 * scopes compare it with the count they last saw, so the snapshot is touched on the message thread
 * alone.
 */
#include "PatternUndo.h"

#include "PatternEditAction.h"

namespace quarlow
{
namespace
{
bool onPatternEditorThread() { return juce::MessageManager::existsAndIsCurrentThread(); }
} // namespace

PatternUndo::PatternUndo (PerformState& s, UndoSteps& u, std::function<void()> restored, std::function<void()> edited)
    : state (s), steps (u), onRestored (std::move (restored)), onEdited (std::move (edited))
{
}

void PatternUndo::beginEdit (const juce::String& name)
{
    if (! onPatternEditorThread())
        return;
    // Each write of an open edit enters a nested scope before it writes: the place to notice a
    // load that came in between.
    if (openEdits++ > 0)
    {
        takeBeforeAgainAfterALoad();
        return;
    }
    editName = name;
    // The count is read before the capture: a load landing between the two then costs only a
    // second capture, while in the other order it would go unnoticed.
    replacementsSeen = replacements.load();
    before = PatternSnapshot::capture (state);
}

void PatternUndo::takeBeforeAgainAfterALoad()
{
    const unsigned now = replacements.load();
    if (now == replacementsSeen)
        return;
    replacementsSeen = now;
    before = PatternSnapshot::capture (state);
}

void PatternUndo::endEdit()
{
    if (! onPatternEditorThread() || openEdits == 0)
        return;
    if (openEdits == 1)
        takeBeforeAgainAfterALoad();
    if (--openEdits > 0)
        return;
    auto action = std::make_unique<PatternEditAction> (state, before, PatternSnapshot::capture (state), onRestored);
    if (! action->changesAnything())
        return;
    steps.recordAction (std::move (action), editName);
    if (onEdited)
        onEdited();
}
} // namespace quarlow
