/*
 * Flattens a preset entry and its parsed detail into one lower-cased text for searching, kept
 * beside the detail whose chips answer tag tests.
 */
#include "PresetSearchRecord.h"

namespace quarlow::ui::views
{
bool PresetSearchRecord::hasChip (const juce::String& tag) const
{
    // Whole chips are compared, so "bass" does not match a chip "sub bass".
    for (const auto& chip : detail.chips)
        if (chip.equalsIgnoreCase (tag))
            return true;
    return false;
}

PresetSearchRecord makeSearchRecord (const presets::PresetEntry& entry, const juce::XmlElement* presetXml)
{
    PresetSearchRecord record;
    // Parsed first, since the chips, flow blocks and routes added below come from it.
    record.detail = parsePresetDetail (entry, presetXml);

    juce::String text;
    text.preallocateBytes (512);
    text << entry.displayName << ' ' << entry.description << ' ' << entry.xml;
    for (const auto& pair : entry.signature)
        text << ' ' << pair.label << ' ' << pair.value;
    for (const auto& action : entry.tryThis)
        text << ' ' << action;
    for (const auto& chip : record.detail.chips)
        text << ' ' << chip;
    for (const auto& block : record.detail.flowBlocks)
        text << ' ' << block;
    for (const auto& route : record.detail.routes)
        text << ' ' << route.sourceLabel << ' ' << route.destinationLabel;
    // A query must be lower-cased too before it is looked up here.
    record.haystack = text.toLowerCase();
    return record;
}
} // namespace quarlow::ui::views
