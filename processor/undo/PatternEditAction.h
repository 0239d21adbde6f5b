#pragma once

#include "PatternSnapshot.h"

#include <juce_data_structures/juce_data_structures.h>

#include <functional>
#include <vector>

namespace quarlow
{
// One edit of the pattern as a step of the undo history: the steps and the length it changed,
// before and after. Undo and redo write them back through the pattern's atomics (no lock, nothing
// the sequencer waits on) and then call onRestored.
class PatternEditAction final : public juce::UndoableAction
{
public:
    PatternEditAction (PerformState& state, const PatternSnapshot& before, const PatternSnapshot& after,
                       std::function<void()> onRestored);

    // False when the two snapshots are the same: no edit, no step.
    bool changesAnything() const noexcept { return ! changed.empty() || lengthBefore != lengthAfter; }

    // The first call is the recording of an edit already made, and writes nothing.
    bool perform() override;
    bool undo() override;
    int getSizeInUnits() override { return 10 + static_cast<int> (changed.size()) / 4; }

private:
    struct ChangedStep
    {
        int index;
        PatternSnapshot::Step before, after;
    };

    void restore (bool after);

    PerformState& state;
    std::vector<ChangedStep> changed;
    int lengthBefore, lengthAfter;
    std::function<void()> onRestored;
    bool recorded = false;
};
} // namespace quarlow
