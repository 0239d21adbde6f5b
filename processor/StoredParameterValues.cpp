/*
 * Copies the usable id and value pairs out of a saved tree at construction, each with the raw
 * atomic it belongs to. restore() writes the atomics, then corrects the live tree's properties.
 */
#include "StoredParameterValues.h"

#include <cmath>

namespace quarlow
{
StoredParameterValues::StoredParameterValues (const juce::ValueTree& tree, juce::AudioProcessorValueTreeState& parameters)
{
    for (const auto& child : tree)
    {
        if (! child.hasProperty ("id") || ! child.hasProperty ("value"))
            continue;
        const auto id = child.getProperty ("id").toString();
        const float value = child.getProperty ("value");
        // Unknown ids and values that are infinite or not a number get no entry, so restoring
        // leaves those parameters alone.
        if (auto* raw = parameters.getRawParameterValue (id); raw != nullptr && std::isfinite (value))
            entries[id] = { raw, value };
    }
}

void StoredParameterValues::storeRawValues() const noexcept
{
    for (const auto& [id, entry] : entries)
        entry.raw->store (entry.value, std::memory_order_relaxed);
}

void StoredParameterValues::restore (juce::AudioProcessorValueTreeState& parameters) const
{
    // The raw values first: the tree then reports values its parameters already hold.
    storeRawValues();

    // The copied child is a handle to the same node, so setting its property changes the live
    // tree.
    for (auto child : parameters.state)
    {
        if (! child.hasProperty ("id"))
            continue;
        const auto found = entries.find (child.getProperty ("id").toString());
        if (found != entries.end() && static_cast<float> (child.getProperty ("value")) != found->second.value)
            child.setProperty ("value", found->second.value, nullptr);
    }
}
} // namespace quarlow
