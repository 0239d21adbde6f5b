#pragma once

#include <juce_core/juce_core.h>

#include <optional>

namespace quarlow::ui
{
// Theme texts are copied into the settings and parsed on the message thread: larger ones are refused.
constexpr juce::int64 maxThemeTextBytes = 1048576;
constexpr const char* themeFileTooLargeMessage = "Theme file is too large (limit 1 MB).";

// The text of a theme file; nothing when the file is larger than the limit (read no further than
// one byte past it).
// A file that cannot be read, or that is no regular file (a pipe, a device), gives empty text.
std::optional<juce::String> readThemeFileText (const juce::File& file);

bool themeTextWithinLimit (const juce::String& text);
} // namespace quarlow::ui
