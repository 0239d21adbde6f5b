/*
 * Holds key and value pairs in a vector in the order they were added, beside a hash table that
 * gives each key's position in it. Adding and erasing change both together, as a stale position
 * would return another key's value.
 */
#include "SettingsValues.h"

#include <cstddef>
#include <cstring>
#include <string_view>

namespace quarlow::ui
{
size_t SettingsValues::Utf8Hash::operator() (const juce::String& text) const
{
    const auto* bytes = text.toRawUTF8();
    return std::hash<std::string_view> {}(std::string_view (bytes, std::strlen (bytes)));
}

const juce::String* SettingsValues::find (const juce::String& key) const
{
    const auto found = index.find (key);
    return found != index.end() ? &ordered[found->second].second : nullptr;
}

void SettingsValues::reserve (size_t count)
{
    ordered.reserve (count);
    index.reserve (count);
}

void SettingsValues::set (const juce::String& key, const juce::String& value)
{
    if (const auto found = index.find (key); found != index.end())
    {
        ordered[found->second].second = value;
        return;
    }
    // The size is read before the append, so it is the new entry's position.
    index.emplace (key, ordered.size());
    ordered.emplace_back (key, value);
}

void SettingsValues::erase (const juce::String& key)
{
    const auto found = index.find (key);
    if (found == index.end())
        return;
    const auto position = found->second;
    index.erase (found);
    ordered.erase (ordered.begin() + static_cast<std::ptrdiff_t> (position));
    // The later entries moved down by one: when position 1 goes, positions 2 and 3 become 1 and 2.
    for (auto& [name, at] : index)
        if (at > position)
            --at;
}
} // namespace quarlow::ui
