/*
 * Collects the finite parameter values of a stored tree, then applies them to a live parameter
 * set. The constructor fills one optional entry per raw value, and both store methods read only
 * those entries. Parameters without an entry keep what they hold.
 */
#include "StoredParameterValues.h"
#include "StateIdentifiers.h"

#include <cmath>

namespace quarlow
{
StoredParameterValues::StoredParameterValues (const juce::ValueTree& tree, const ParameterIdIndex& idIndex,
                                              const std::vector<std::atomic<float>*>& rawValues)
    : ids (idIndex), raw (rawValues), values (rawValues.size())
{
    for (const auto& child : tree)
    {
        const auto* id = child.getPropertyPointer (state_ids::id);
        const auto* stored = child.getPropertyPointer (state_ids::value);
        if (id == nullptr || stored == nullptr)
            continue;
        const int index = ids.find (*id);
        const float value = *stored;
        // A later child with the same id overwrites the earlier entry. Entries exist only where
        // the raw pointer is not null, which lets storeRawValues dereference it unchecked. An
        // index from ids must lie below the size of rawValues.
        if (index >= 0 && raw[static_cast<std::size_t> (index)] != nullptr && std::isfinite (value))
            values[static_cast<std::size_t> (index)] = Entry { value, *stored };
    }
}

void StoredParameterValues::storeRawValues() const noexcept
{
    for (std::size_t i = 0; i < values.size(); ++i)
        if (values[i].has_value())
            raw[i]->store (values[i]->value, std::memory_order_relaxed);
}

void StoredParameterValues::restore (juce::AudioProcessorValueTreeState& parameters) const
{
    // The raw values first: the tree then reports values its parameters already hold.
    storeRawValues();

    for (auto child : parameters.state)
    {
        const auto* id = child.getPropertyPointer (state_ids::id);
        if (id == nullptr)
            continue;
        const int index = ids.find (*id);
        if (index < 0 || ! values[static_cast<std::size_t> (index)].has_value())
            continue;
        const auto& entry = *values[static_cast<std::size_t> (index)];
        // Compared as floats, the precision the parameters hold, so a difference that vanishes in
        // float causes no write; a write keeps the stored form.
        if (static_cast<float> (child.getProperty (state_ids::value)) != entry.value)
            child.setProperty (state_ids::value, entry.stored, nullptr);
    }
}
} // namespace quarlow
