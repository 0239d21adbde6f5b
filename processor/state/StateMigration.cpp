#include "StateMigration.h"
#include "SoundDiodeLevel.h"
#include "StateIdentifiers.h"
#include "parameters/ParameterTable.h"

namespace quarlow::presets
{
void stampStateVersion (juce::ValueTree& tree) { tree.setProperty (stateVersionId, currentStateVersion, nullptr); }

void addStateParam (juce::ValueTree& tree, const juce::String& parameterId, double value)
{
    juce::ValueTree param (state_ids::param);
    param.setProperty (state_ids::id, parameterId, nullptr);
    param.setProperty (state_ids::value, value, nullptr);
    tree.appendChild (param, nullptr);
}

juce::ValueTree findStateParam (const juce::ValueTree& tree, const juce::String& parameterId)
{
    for (const auto& child : tree)
        if (const auto* id = child.getPropertyPointer (state_ids::id); id != nullptr && id->toString() == parameterId)
            return child;
    return {};
}

void migrateMatrixSlots (juce::ValueTree& tree)
{
    // Slots once had a single target, stored as "mod<n>Dest" and "mod<n>Amount"; its values
    // become the slot's first target.
    for (int n = 1; n <= params::numMatrixSlots; ++n)
    {
        const auto slot = "mod" + juce::String (n);
        const std::pair<juce::String, const char*> renames[] = { { slot + "Dest", params::modTargetDest (n, 1).id },
                                                                 { slot + "Amount", params::modTargetDepth (n, 1).id } };
        for (const auto& [legacy, current] : renames)
        {
            const auto old = findStateParam (tree, legacy);
            if (old.isValid() && ! findStateParam (tree, current).isValid())
                addStateParam (tree, current, old.getProperty (state_ids::value));
        }
    }
}

bool isUpgradedParameterId (const juce::String& parameterId)
{
    if (parameterId == "driveEnabled")
        return true;
    for (int n = 1; n <= params::numMatrixSlots; ++n)
    {
        const auto slot = "mod" + juce::String (n);
        if (parameterId == slot + "Dest" || parameterId == slot + "Amount")
            return true;
    }
    return false;
}

namespace
{
double storedValue (const juce::ValueTree& param) { return param.getProperty (state_ids::value); }
} // namespace

void migrateState (juce::ValueTree& tree)
{
    const int version = tree.getProperty (stateVersionId, 0);
    if (version > currentStateVersion)
        return; // from a newer build: taken as it is

    if (version <= 0)
    {
        const auto stereoMode = findStateParam (tree, params::stereoMode.id);
        if (! findStateParam (tree, params::stereoWidth.id).isValid() && stereoMode.isValid())
            addStateParam (tree, params::stereoWidth.id, storedValue (stereoMode) < 0.5 ? 1.0 : 0.0);

        const auto driveEnabled = findStateParam (tree, "driveEnabled");
        if (! findStateParam (tree, params::driveMix.id).isValid() && driveEnabled.isValid())
            addStateParam (tree, params::driveMix.id, storedValue (driveEnabled) >= 0.5 ? 1.0 : 0.0);
    }
    if (version <= 1)
        migrateMatrixSlots (tree);

    // Sounds from before the character stage keep their sound: it starts off for them.
    if (version <= 2 && ! findStateParam (tree, params::character.id).isValid())
        addStateParam (tree, params::character.id, 0.0);

    // Sounds from before the diode was levelled with soft keep their loudness, and the drive of
    // every stage after the diode: it plays there at its original level.
    if (version <= 3 && storesDiodeDrive (tree))
        keepOriginalDiodeLevel (tree);

    stampStateVersion (tree);
}
} // namespace quarlow::presets
