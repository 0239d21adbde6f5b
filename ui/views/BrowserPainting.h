#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace quarlow::ui::views
{
// The browser's star: ten points, outer radius 0.24 of the smaller side, inner 0.42 of that;
// filled when on, else outlined.
void paintFavouriteStar (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour, bool filled);

} // namespace quarlow::ui::views
