#pragma once

#include "PresetDetail.h"

namespace quarlow::ui::views
{
// What the search and the tag filter read of one entry, derived once from its XML.
struct PresetSearchRecord
{
    PresetDetail detail;
    juce::String haystack; // lower-cased: names, texts, key, signature, actions, chips, flow, routes

    bool hasChip (const juce::String& tag) const;
};

PresetSearchRecord makeSearchRecord (const presets::PresetEntry& entry, const juce::XmlElement* presetXml);
} // namespace quarlow::ui::views
