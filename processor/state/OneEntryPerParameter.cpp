#include "OneEntryPerParameter.h"
#include "StateIdentifiers.h"

#include <vector>

namespace quarlow::presets
{
void keepOneEntryPerParameter (juce::ValueTree& tree, const ParameterIdIndex& ids)
{
    // From the last entry back: the first of an id met is the one the load plays.
    std::vector<bool> kept;
    for (int i = tree.getNumChildren(); --i >= 0;)
    {
        const auto* id = tree.getChild (i).getPropertyPointer (state_ids::id);
        const int index = id != nullptr ? ids.find (*id) : -1;
        if (index < 0)
            continue;
        const auto slot = static_cast<std::size_t> (index);
        if (slot >= kept.size())
            kept.resize (slot + 1, false);
        if (kept[slot])
            tree.removeChild (i, nullptr);
        kept[slot] = true;
    }
}
} // namespace quarlow::presets
