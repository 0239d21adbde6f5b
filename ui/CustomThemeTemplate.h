#pragma once

#include <juce_core/juce_core.h>

namespace quarlow::ui
{
// A token theme file of the current colours on one line: "name" "Custom", then the sections
// in token order (no "indicator"), each colour "#rrggbb" without its alpha.
juce::String customThemeTemplate();

constexpr const char* customThemeTemplateFileName = "custom-theme-template.json";
} // namespace quarlow::ui
