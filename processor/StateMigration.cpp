/*
 * Brings the tree of an older saved sound up to the current version in place, by adding parameters
 * it lacks. The version is read once, and its tests are cumulative: a tree without one counts as 0
 * and goes through every step. Steps add and never remove, so old entries stay beside the new
 * ones.
 */
#include "StateMigration.h"
#include "StateIdentifiers.h"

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

// Looks at direct children only and returns the first match, or an invalid tree that callers test
// with isValid().
juce::ValueTree findStateParam (const juce::ValueTree& tree, const juce::String& parameterId)
{
    for (const auto& child : tree)
        if (const auto* id = child.getPropertyPointer (state_ids::id); id != nullptr && id->toString() == parameterId)
            return child;
    return {};
}

void migrateMatrixSlots (juce::ValueTree& tree)
{
    // Slots once had a single target; its values become the slot's first target.
    for (int n = 1; n <= 8; ++n)
    {
        const auto slot = "mod" + juce::String (n);
        const std::pair<const char*, const char*> renames[] = { { "Dest", "Target1Dest" }, { "Amount", "Target1Depth" } };
        for (const auto& [legacy, current] : renames)
        {
            // For n = 3, mod3Dest feeds mod3Target1Dest and mod3Amount feeds mod3Target1Depth. A
            // target already stored wins over the old value.
            const auto old = findStateParam (tree, slot + legacy);
            if (old.isValid() && ! findStateParam (tree, slot + current).isValid())
                addStateParam (tree, slot + current, old.getProperty (state_ids::value));
        }
    }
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
        const auto stereoMode = findStateParam (tree, "stereoMode");
        // A stored mode of 0 becomes width 1.0 and a mode of 1 becomes 0.0. driveMix below runs
        // the other way: 1 gives 1.0.
        if (! findStateParam (tree, "stereoWidth").isValid() && stereoMode.isValid())
            addStateParam (tree, "stereoWidth", storedValue (stereoMode) < 0.5 ? 1.0 : 0.0);

        const auto driveEnabled = findStateParam (tree, "driveEnabled");
        if (! findStateParam (tree, "driveMix").isValid() && driveEnabled.isValid())
            addStateParam (tree, "driveMix", storedValue (driveEnabled) >= 0.5 ? 1.0 : 0.0);
    }
    if (version <= 1)
        migrateMatrixSlots (tree);

    // Sounds from before the character stage keep their sound: it starts off for them.
    if (version <= 2 && ! findStateParam (tree, "character").isValid())
        addStateParam (tree, "character", 0.0);

    // Last, since the steps above depend on the old number.
    stampStateVersion (tree);
}
} // namespace quarlow::presets
