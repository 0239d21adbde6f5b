#include "PatternUndo.h"

#include "PatternEditAction.h"

namespace quarlow
{
namespace
{
bool onPatternEditorThread() { return juce::MessageManager::existsAndIsCurrentThread(); }
} // namespace

PatternUndo::PatternUndo (PerformState& s, UndoSteps& u, std::function<void()> restored)
    : state (s), steps (u), onRestored (std::move (restored))
{
}

void PatternUndo::beginEdit (const juce::String& name)
{
    if (! onPatternEditorThread() || openEdits++ > 0)
        return;
    editName = name;
    before = PatternSnapshot::capture (state);
}

void PatternUndo::endEdit()
{
    if (! onPatternEditorThread() || openEdits == 0 || --openEdits > 0)
        return;
    auto action = std::make_unique<PatternEditAction> (state, before, PatternSnapshot::capture (state), onRestored);
    if (action->changesAnything())
        steps.recordAction (std::move (action), editName);
}
} // namespace quarlow
