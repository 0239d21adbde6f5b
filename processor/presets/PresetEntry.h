#pragma once

#include <juce_core/juce_core.h>
#include <vector>

namespace quarlow::presets
{
// One line of a preset's sound signature as the browser shows it.
struct SignaturePair
{
    juce::String label;
    juce::String value;

    bool operator== (const SignaturePair& other) const { return label == other.label && value == other.value; }
};

// One catalogued preset. A plain value: the browser keeps its own copies.
struct PresetEntry
{
    juce::String xml;            // embedded file name, e.g. "init_clean.xml"; the entry's key
    juce::String displayName;
    bool flagship = false;
    juce::String description;
    juce::StringArray tryThis;   // suggested actions, in order
    juce::StringArray tags;      // unique ignoring case, trimmed, never empty
    std::vector<SignaturePair> signature;
    juce::String preview;        // name of a preview image
    bool available = true;       // the file is embedded and can be loaded
};
} // namespace quarlow::presets
