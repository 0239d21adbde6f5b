#pragma once

#include "Theme.h"

namespace tessik::theme
{
// A theme read from JSON and the reason it was rejected; an empty error means the theme was
// read and passed the contrast rules. A theme always comes back, also with an error.
struct ThemeParseResult
{
    Theme theme;
    juce::String error;
};

// Reads "tessik.theme.v3" documents with the v3 reader and anything else with the v2 reader.
ThemeParseResult parseThemeJson (const juce::String& jsonText);

ThemeParseResult readThemeV2 (const juce::String& jsonText);
ThemeParseResult readThemeV3 (const juce::String& jsonText);

// The base style with the value's keys applied and every number clamped to its range; the base
// unchanged when the value is not an object.
SurfaceStyle readSurfaceStyle (const juce::var& value, const SurfaceStyle& base);
} // namespace tessik::theme
