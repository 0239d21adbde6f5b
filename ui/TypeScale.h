#pragma once

#include "TypeFaces.h"

namespace quarlow::ui::type
{
struct TextStyleSpec
{
    FontFace face;
    const char* family; // used only when no typeface is given
    const char* style;
    float height;       // pixels
    float tracking;     // extra letter spacing in pixels
    bool upperCase;
};

// The program's seventeen text styles, 0 to 16; any other value gives style 4.
using TextStyle = int;

const TextStyleSpec& textStyleSpec (TextStyle style);

// A font of the typeface at the style's height; without one, the style's family and style names.
juce::Font fontFromSpec (const TextStyleSpec& spec, juce::Typeface::Ptr typeface);

juce::Font font (TextStyle style);

// Style 13, the Perform page's detail text.
juce::Font detailFont();

// One line placed by the justification, cut with an ellipsis when too wide; upper-cased when the
// style says so. Empty text draws nothing. Leaves the font and colour set on the context.
void drawText (juce::Graphics& g, TextStyle style, const juce::String& text, juce::Rectangle<int> area, juce::Colour colour,
               juce::Justification justification);
} // namespace quarlow::ui::type
