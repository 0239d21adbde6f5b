#pragma once

#include "tessik/svg_icon/IconPainting.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace quarlow::ui::views
{
// The browser's star: ten points, outer radius 0.24 of the smaller side, inner 0.42 of that;
// filled when on, else outlined.
void paintFavouriteStar (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour, bool filled);

// The browser's icons by the program's icon numbers (0 search, 3 close, 8 play, 9 pause,
// 15 open folder), drawn in the given colour inside the area less the inset.
void paintBrowserIcon (juce::Graphics& g, int icon, juce::Rectangle<float> area, juce::Colour colour, float inset);
tessik::svg_icon::IconPainter browserIconPainter (int icon, float inset);

} // namespace quarlow::ui::views
