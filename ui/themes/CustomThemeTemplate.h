#pragma once

#include <juce_core/juce_core.h>

namespace quarlow::ui
{
// A token theme file of the current theme's colours, before brightness and contrast, on one line:
// "name" "Custom", then every section the importer reads and the derived control colours, in
// token order, each colour "#rrggbb" without its alpha. Imported unchanged, it gives the same
// colours.
juce::String customThemeTemplate();

constexpr const char* customThemeTemplateFileName = "custom-theme-template.json";
} // namespace quarlow::ui
