#include "ParameterIdIndex.h"

namespace quarlow
{
ParameterIdIndex::ParameterIdIndex (const std::vector<juce::RangedAudioParameter*>& parameters)
{
    indices.reserve (parameters.size());
    for (std::size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i] != nullptr)
            indices.emplace (parameters[i]->getParameterID(), static_cast<int> (i));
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
