/*
 * Keeps only the steps in which two pattern snapshots differ, plus both lengths, and writes one
 * side or the other back into the live pattern.
 */
#include "PatternEditAction.h"

namespace quarlow
{
PatternEditAction::PatternEditAction (PerformState& s, const PatternSnapshot& before, const PatternSnapshot& after,
                                      std::function<void()> restored)
    : state (s), lengthBefore (before.length), lengthAfter (after.length), onRestored (std::move (restored))
{
    for (size_t i = 0; i < before.steps.size(); ++i)
        if (before.steps[i] != after.steps[i])
            changed.push_back ({ static_cast<int> (i), before.steps[i], after.steps[i] });
}

bool PatternEditAction::perform()
{
    // The exchange returns the flag's old value: false on the call that records the edit, which
    // therefore writes nothing, and true on each later one, a redo.
    if (! std::exchange (recorded, true))
        return true;
    restore (true);
    return true;
}

bool PatternEditAction::undo()
{
    restore (false);
    return true;
}

void PatternEditAction::restore (bool after)
{
    for (const auto& step : changed)
        storePatternStep (state, step.index, after ? step.after : step.before);
    state.patternLength.store (after ? lengthAfter : lengthBefore, std::memory_order_relaxed);
    if (onRestored)
        onRestored();
}
} // namespace quarlow
