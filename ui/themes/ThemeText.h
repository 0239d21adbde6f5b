#pragma once

#include <juce_core/juce_core.h>

namespace quarlow::ui
{
struct ThemeTextResult
{
    bool applied = false;
    bool widgetFormat = false; // the widget library's format: its theme is already the active one
    juce::String error;        // the message for the user when not applied
};

// Reads a theme text in either format and, when it is usable, writes it into the tokens (and,
// for the widget library's format, into its active theme). A rejected text changes nothing.
// No brightness or contrast is applied here.
ThemeTextResult applyThemeText (const juce::String& jsonText);
} // namespace quarlow::ui
