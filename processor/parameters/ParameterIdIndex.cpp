/*
 * Maps parameter ids to their positions, either in a given parameter list or in the synth's
 * parameter table. Lookups give -1 for an unknown id.
 */
#include "ParameterIdIndex.h"

#include "parameters/ParameterTable.h"

namespace quarlow
{
ParameterIdIndex::ParameterIdIndex (const std::vector<juce::RangedAudioParameter*>& parameters)
{
    indices.reserve (parameters.size());
    // Null entries are skipped but still count as positions: with a null at 1, the parameter at 2
    // keeps index 2.
    for (std::size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i] != nullptr)
            indices.emplace (parameters[i]->getParameterID(), static_cast<int> (i));
}

const ParameterIdIndex& ParameterIdIndex::ofSynth()
{
    // Built on the first call and shared afterwards; the language makes that first construction
    // happen once even when threads race.
    static const ParameterIdIndex synth = []
    {
        ParameterIdIndex index;
        index.indices.reserve (params::table.size());
        for (std::size_t i = 0; i < params::table.size(); ++i)
            index.indices.emplace (juce::String (params::table[i].id), static_cast<int> (i));
        return index;
    }();
    return synth;
}

int ParameterIdIndex::find (const juce::String& parameterId) const noexcept
{
    const auto found = indices.find (parameterId);
    return found != indices.end() ? found->second : -1;
}

int ParameterIdIndex::find (const juce::var& storedId) const noexcept
{
    // A number stored as an id reads as its text, as the tree's own comparison reads it.
    return storedId.isVoid() ? -1 : find (storedId.toString());
}
} // namespace quarlow
