#pragma once

#include <juce_data_structures/juce_data_structures.h>

// The saved-sound tree's format version and the upgrades from every older version.
namespace quarlow::presets
{
inline constexpr int currentStateVersion = 4;
inline const juce::Identifier stateVersionId { "quarlowStateVersion" };

void migrateState (juce::ValueTree& tree);
void stampStateVersion (juce::ValueTree& tree);
void addStateParam (juce::ValueTree& tree, const juce::String& parameterId, double value);
juce::ValueTree findStateParam (const juce::ValueTree& tree, const juce::String& parameterId);
void migrateMatrixSlots (juce::ValueTree& tree);
// An id that only older versions stored, which the upgrade turns into a current parameter.
bool isUpgradedParameterId (const juce::String& parameterId);
} // namespace quarlow::presets
