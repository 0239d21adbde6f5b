#pragma once

#include <juce_graphics/juce_graphics.h>

namespace quarlow::ui::widgets
{
// The colour of macro 0..3 in the current theme (the index is clamped); read at paint time.
juce::Colour macroColour (int macroIndex);
} // namespace quarlow::ui::widgets
