#pragma once

#include "processor/presets/PresetEntry.h"

#include <juce_core/juce_core.h>
#include <array>
#include <vector>

namespace quarlow::ui::views
{
struct PresetDetailRoute
{
    juce::String sourceLabel;
    juce::String destinationLabel;
    float depth = 0.0f;
};

struct PresetDetailMacro
{
    juce::String name;
    juce::String targetLabel { "UNASSIGNED" };
    float depth = 0.0f;
    float value = 0.0f;
    bool assigned = false;
};

// What the browser shows of a preset without applying it: chips, signal flow, routes, macros and
// metadata, all read from the preset's own XML, each text as it is drawn (displayableName).
struct PresetDetail
{
    PresetDetail();

    std::vector<juce::String> chips;
    std::vector<juce::String> flowBlocks;
    std::vector<PresetDetailRoute> routes;
    std::array<PresetDetailMacro, 4> macros;
    juce::String author;
    juce::String date;
    juce::String pack;

    // Trimmed and upper-cased; empty texts and texts already present are left out.
    void addChip (const juce::String& text);
};

// Destination labels indexed by modulation destination (59 of them, "OFF" first).
extern const juce::StringArray modDestinationLabels;

// The "value" of the first direct PARAM child of root with that id, or defaultValue.
float readPresetParameter (const juce::XmlElement& root, const juce::String& id, float defaultValue);

// The detail of one preset read from its XML; for a null entry the defaults. When the XML cannot
// be had, the entry's tags and the chip "UNAVAILABLE".
PresetDetail parsePresetDetail (const presets::PresetEntry* entry);

// The same from XML already at hand (null XML: the entry's tags and "UNAVAILABLE").
PresetDetail parsePresetDetail (const presets::PresetEntry& entry, const juce::XmlElement* presetXml);
} // namespace quarlow::ui::views
