#pragma once

#include <juce_graphics/juce_graphics.h>

namespace tessik::type
{
// The library's sixteen text styles, 0 to 15; callers choose them by number and role. Any other
// value gives the book face at 14 pixels.
using TextStyle = int;

// The styles by role. The numbers stay the interface; these names say which one a caller means.
namespace style
{
inline constexpr TextStyle heading = 0;        // semibold 15, tracked
inline constexpr TextStyle title = 1;          // semibold 18: dialog and empty-state titles
inline constexpr TextStyle label = 2;          // semibold 11, tracked, upper case: section and cell labels
inline constexpr TextStyle name = 3;           // semibold 13: the preset name
inline constexpr TextStyle body = 4;           // book 14: messages, menus, text fields
inline constexpr TextStyle bodySmall = 5;      // book 12: hints and settings rows
inline constexpr TextStyle value = 6;          // semibold 13: value texts and their editors
inline constexpr TextStyle control = 7;        // semibold 14: chip and control texts
inline constexpr TextStyle fine = 8;           // book 11
inline constexpr TextStyle button = 9;         // semibold 12: command buttons
inline constexpr TextStyle mono = 10;          // mono 12: readouts
inline constexpr TextStyle keyLabel = 11;      // book 11: the keyboard's octave names
inline constexpr TextStyle italic = 12;        // book italic 12
inline constexpr TextStyle caption = 13;       // book 12: captions and subtitles
inline constexpr TextStyle captionCompact = 14; // book 11: compact captions and badges
inline constexpr TextStyle display = 15;       // book 30
} // namespace style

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
