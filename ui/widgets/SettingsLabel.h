#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace quarlow::ui::widgets
{
// A settings label: text, font and colour, top-left, not clickable; tagged with the colour's
// token name so that a theme change re-colours it.
void styleSettingsLabel (juce::Label& label, const juce::String& text, const juce::Font& font, juce::Colour colour);
} // namespace quarlow::ui::widgets
