#include "StateOwnership.h"
#include "StateIdentifiers.h"
#include "StateMigration.h"

namespace quarlow::presets
{
bool isSoundOfThisSynth (const juce::ValueTree& tree, const ParameterIdIndex& parameterIds)
{
    if (tree.hasProperty (stateVersionId))
        return true;

    int named = 0;
    int ours = 0;
    for (const auto& child : tree)
    {
        const auto* id = child.getPropertyPointer (state_ids::id);
        if (id == nullptr)
            continue;
        ++named;
        if (parameterIds.find (*id) >= 0 || isUpgradedParameterId (id->toString()))
            ++ours;
    }
    return ours > 0 && ours * 2 > named;
}
} // namespace quarlow::presets
