#pragma once

#include <juce_data_structures/juce_data_structures.h>

namespace quarlow
{
// Removes every child of this type, not only the first: a damaged state may hold two, and the one
// left behind would be the first that the next load reads.
void removeChildrenOfType (juce::ValueTree& tree, const juce::Identifier& type);
} // namespace quarlow
