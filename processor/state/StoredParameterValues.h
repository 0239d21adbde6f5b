#pragma once

#include "processor/parameters/ParameterIdIndex.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <atomic>
#include <optional>
#include <vector>

namespace quarlow
{
// The plain parameter values a saved sound holds, taken before the parameter tree is replaced
// and put back after it. The replacement sets every parameter through 0..1, and for a skewed
// range that trip moves the value by a rounding step: without this a state would save slightly
// differently each time it is loaded, and hosts compare saved states byte for byte.
class StoredParameterValues
{
public:
    // rawValues runs parallel to the parameter list that ids indexes.
    StoredParameterValues (const juce::ValueTree& tree, const ParameterIdIndex& ids, const std::vector<std::atomic<float>*>& rawValues);

    // Message thread, after the replacement: each raw value, then its tree property (on every
    // entry of that id, should the sound list one twice), exactly as stored: the stored value
    // itself, so that the sound saves as it was written whatever was loaded before it ("900"
    // stays "900", where a number put back would save as "900.0").
    void restore (juce::AudioProcessorValueTreeState& parameters) const;

    // Only the raw values. Done before a tree is put in place, its parameters find the values
    // they are handed already held and write nothing back into the tree.
    void storeRawValues() const noexcept;

private:
    const ParameterIdIndex& ids;
    const std::vector<std::atomic<float>*>& raw;
    struct Entry
    {
        float value = 0.0f;
        juce::var stored;
    };
    // By parameter index; of two entries with one id the later counts, the one a load keeps
    // (keepOneEntryPerParameter).
    std::vector<std::optional<Entry>> values;
};
} // namespace quarlow
