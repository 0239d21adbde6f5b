#pragma once

#include "processor/presets/PresetEntry.h"

#include <juce_core/juce_core.h>

namespace quarlow::ui::views
{
// The folder the editor saves user presets to: "Quarlow/User" in the user's application data.
juce::File defaultUserPresetFolder();

// True for a file the browser lists: its extension is ".xml" in any case.
bool hasPresetFileExtension (const juce::File& file);

// The file chooser's patterns for the same files. The desktop's own choosers match them with
// case (GTK's does), the framework's chooser without: "*.xml" alone hid "Bass.XML" there.
juce::String presetFilePatterns();

// The name a user preset file gives its sound: the root's displayName, or the file's stem when
// that is missing or blank (a blank name would leave the preset nameless on screen).
juce::String userPresetName (const juce::File& file, const juce::XmlElement& root);

// The entry of a user preset whose root element is already parsed: key = the full path, name =
// the root's displayName or the file's stem, description, tags and preview from the document.
presets::PresetEntry userPresetEntryFromXml (const juce::File& file, const juce::XmlElement& root);

// Why a user preset file is listed unavailable: it cannot be read as XML (damaged, empty, too
// large, unreadable), or it is no sound of this synth (another plug-in's preset, other XML).
inline constexpr const char* unreadablePresetFileReason = "Cannot be read: the file is damaged, empty, too large or not XML.";
inline constexpr const char* foreignPresetFileReason = "Not a Quarlow sound: another plug-in's preset or other XML.";

// The entry of a user preset file that holds no usable sound: listed under its file's stem and
// unavailable, with the reason as its description, so the user sees it is there and why it can
// be neither loaded nor auditioned.
presets::PresetEntry unavailableUserPresetEntry (const juce::File& file, const juce::String& reason);

// A user preset file as the browser reads it: its document when it holds a sound of this synth,
// judged by the rule the processor loads by; else none, and its entry says why.
struct UserPresetReading
{
    presets::PresetEntry entry;
    std::unique_ptr<juce::XmlElement> root;
};
UserPresetReading readUserPreset (const juce::File& file);

// The entry of a user preset file: from the document when it holds a sound, else unavailable.
presets::PresetEntry readUserPresetEntry (const juce::File& file);

// A sound's tree keeps no element text, so a sound loaded from a user preset file carries that
// file's "description" and "tags" elements without their text. Puts the file's own elements in
// place of those the document carries; elements the document does not carry are not added.
void restoreUserPresetMetadata (juce::XmlElement& document, const juce::XmlElement& presetFile);
} // namespace quarlow::ui::views
