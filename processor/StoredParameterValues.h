#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <atomic>
#include <map>

namespace quarlow
{
// The plain parameter values a saved sound holds, taken before the parameter tree is replaced
// and put back after it. The replacement sets every parameter through 0..1, and for a skewed
// range that trip moves the value by a rounding step: without this a state would save slightly
// differently each time it is loaded, and hosts compare saved states byte for byte.
class StoredParameterValues
{
public:
    StoredParameterValues (const juce::ValueTree& tree, juce::AudioProcessorValueTreeState& parameters);

    // Message thread, after the replacement: each raw value, then its tree property (on every
    // entry of that id, should the sound list one twice), exactly as stored.
    void restore (juce::AudioProcessorValueTreeState& parameters) const;

    // Only the raw values. Done before a tree is put in place, its parameters find the values
    // they are handed already held and write nothing back into the tree.
    void storeRawValues() const noexcept;

private:
    struct Entry
    {
        std::atomic<float>* raw = nullptr;
        float value = 0.0f;
    };
    // By id; of two entries with one id the later counts, as it does for the parameter tree.
    std::map<juce::String, Entry> entries;
};
} // namespace quarlow
