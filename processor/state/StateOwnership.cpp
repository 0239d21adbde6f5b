/*
 * Decides whether a tree belongs to this synth. A version property settles it at once; without
 * one, the ids named by the root's direct children are counted against the current and the
 * upgraded ids. The preset check demands the exact root type first, then also accepts a tree that
 * names no ids.
 */
#include "StateOwnership.h"
#include "StateIdentifiers.h"
#include "StateMigration.h"

namespace quarlow::presets
{
namespace
{
struct NamedIds
{
    int named = 0;
    int ours = 0;
};

NamedIds countNamedIds (const juce::ValueTree& tree, const ParameterIdIndex& parameterIds)
{
    NamedIds count;
    for (const auto& child : tree)
    {
        const auto* id = child.getPropertyPointer (state_ids::id);
        if (id == nullptr)
            continue;
        ++count.named;
        if (parameterIds.find (*id) >= 0 || isUpgradedParameterId (id->toString()))
            ++count.ours;
    }
    return count;
}
} // namespace

bool isSoundOfThisSynth (const juce::ValueTree& tree, const ParameterIdIndex& parameterIds)
{
    if (tree.hasProperty (stateVersionId))
        return true;
    const auto count = countNamedIds (tree, parameterIds);
    // Strictly more than half: 3 known ids of 5 pass (6 > 5), 2 of 4 do not (4 > 4 fails).
    return count.ours > 0 && count.ours * 2 > count.named;
}

bool isPresetOfThisSynth (const juce::ValueTree& tree, const ParameterIdIndex& parameterIds)
{
    // Compared exactly: a root of another case would rename the parameter tree itself.
    if (! tree.isValid() || ! tree.hasType (state_ids::sound))
        return false;
    return isSoundOfThisSynth (tree, parameterIds) || countNamedIds (tree, parameterIds).named == 0;
}

bool isPresetOfThisSynth (const juce::XmlElement& document)
{
    return isPresetOfThisSynth (juce::ValueTree::fromXml (document), ParameterIdIndex::ofSynth());
}
} // namespace quarlow::presets
