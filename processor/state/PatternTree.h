#pragma once

#include <juce_data_structures/juce_data_structures.h>

namespace quarlow
{
struct PerformState;

// Message thread: replaces the tree's "PATTERN" child with the current pattern (its length and
// one "STEP" per step that holds a note).
void writePatternState (const PerformState& state, juce::ValueTree& tree);

// Message thread: the pattern from the tree's first "PATTERN" child; without one, an empty
// pattern of 16 steps. Values that are missing or not numbers read as their defaults.
void readPatternState (PerformState& state, const juce::ValueTree& tree);
} // namespace quarlow
