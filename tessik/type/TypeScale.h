#pragma once

#include <juce_graphics/juce_graphics.h>

namespace tessik::type
{
// The library's sixteen text styles, 0 to 15; callers choose them by number and role. Any other
// value gives the book face at 14 pixels.
using TextStyle = int;

enum class Face
{
    semibold,
    book,
    bookItalic,
    mono
};

struct TextStyleSpec
{
    Face face;
    float height;   // framework font height in pixels
    float tracking; // extra letter spacing in pixels
    bool upperCase; // drawText upper-cases the text
};

TextStyleSpec textStyleSpec (TextStyle style);

juce::Font font (TextStyle style);

// A label or button text as it is drawn: in capitals, whatever case it is stored in.
inline juce::String labelText (const juce::String& text)
{
    return text.toUpperCase();
}

// Draws the text on one line in the style's font, squeezed horizontally down to the framework's
// default minimum and then cut with an ellipsis. Empty text or an empty area draws nothing.
void drawText (juce::Graphics& g, TextStyle style, const juce::String& text, juce::Rectangle<int> area, juce::Colour colour,
               juce::Justification justification);
} // namespace tessik::type
