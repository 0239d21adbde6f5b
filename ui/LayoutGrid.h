#pragma once

#include <juce_graphics/juce_graphics.h>

namespace quarlow::ui
{
// True when the environment variable exists and its value, trimmed, is "1", "true", "yes" or
// "on" in any letter case.
bool envFlag (const char* variableName);

// The designer's layout grid over the page area (12 columns by 7 rows of 104-pixel cells), in
// the editor's base coordinates. Its colours are fixed so that it reads the same in every theme.
void paintLayoutGrid (juce::Graphics& g);
} // namespace quarlow::ui
