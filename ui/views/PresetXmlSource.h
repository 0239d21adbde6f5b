#pragma once

#include <juce_core/juce_core.h>
#include <memory>

namespace quarlow::ui::views
{
// The largest user preset file the browser reads; one the editor saves is far smaller.
inline constexpr juce::int64 maxUserPresetFileBytes = 1024 * 1024;

// The root element of a user preset file: null when the file is not a regular file, cannot be
// read, is larger than maxUserPresetFileBytes or is not well-formed XML. Reads at most one byte
// past the limit, so a device or a growing file cannot make it read without end.
std::unique_ptr<juce::XmlElement> readUserPresetFileXml (const juce::File& file);

// The XML a preset key stands for: the user file when the key is the absolute path of an existing
// file, else the embedded factory preset of that name; null when neither gives one.
std::unique_ptr<juce::XmlElement> loadPresetXmlForKey (const juce::String& presetKey);
} // namespace quarlow::ui::views
