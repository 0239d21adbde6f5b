#pragma once

#include <juce_core/juce_core.h>

#include <unordered_map>
#include <utility>
#include <vector>

namespace quarlow::ui
{
// The keys and text values of the settings file, in file order, each found in constant time:
// favourites are one key per preset ever marked and never removed, so the set only grows, and
// reading, setting or saving must not cost more per key as it does. Keys compare exactly.
class SettingsValues
{
public:
    using Entry = std::pair<juce::String, juce::String>;

    bool contains (const juce::String& key) const { return index.find (key) != index.end(); }
    // Null when the key is absent.
    const juce::String* find (const juce::String& key) const;
    // Replaces the value of a key it holds, else appends the key.
    void set (const juce::String& key, const juce::String& value);
    // Takes the key out, keeping the others in their order. Linear in the number of keys: keys
    // are taken out seldom (the standalone shell forgetting its stored sound).
    void erase (const juce::String& key);

    void reserve (size_t count);

    const std::vector<Entry>& entries() const noexcept { return ordered; }
    size_t size() const noexcept { return ordered.size(); }
    bool empty() const noexcept { return ordered.empty(); }

private:
    // Over the text's bytes at once: the framework's own hash decodes character by character,
    // which made it the largest cost of reading a large file. Not noexcept, so that the table
    // keeps each key's hash beside it instead of computing it again on every look along a bucket.
    struct Utf8Hash
    {
        size_t operator() (const juce::String& text) const;
    };

    std::vector<Entry> ordered;
    std::unordered_map<juce::String, size_t, Utf8Hash> index;
};
} // namespace quarlow::ui
