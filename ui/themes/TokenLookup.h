#pragma once

#include <juce_graphics/juce_graphics.h>

namespace quarlow::ui
{
// The current value of a named token, for the names that panels may store on components
// (text, bg except bg.surface3, border, accent, semantic and control tokens, and "transparent");
// the fallback for any other name.
juce::Colour tokenColour (const juce::String& name, juce::Colour fallback);
} // namespace quarlow::ui

namespace quarlow::ui::widgets
{
// The first name (in tokenColour's order) whose token now equals the colour in all four bytes,
// "transparent" for transparent black, else empty.
juce::String themeTokenName (juce::Colour colour);
} // namespace quarlow::ui::widgets
