#pragma once

#include "tessik/theme/Theme.h"

namespace quarlow::ui
{
struct WidgetThemeReadResult
{
    tessik::theme::Theme theme;
    bool success = false;
};

// Reads a theme in the widget library's formats (an older unversioned one converted first). It
// succeeds only with a usable theme; otherwise the error says why.
WidgetThemeReadResult parseWidgetThemeJson (const juce::String& jsonText, juce::String& error);

// True when the text is meant for the widget library's reader: a "schema" starting with
// "tessik.theme.", a "colors" object, or the older unversioned keys.
bool isWidgetThemeJson (const juce::var& json, const juce::String& jsonText);
} // namespace quarlow::ui
