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

// The styles by role. The numbers stay the interface; these names say which one a caller means.
namespace style
{
inline constexpr TextStyle brand = 0;          // semibold 18, tracked: the product name
inline constexpr TextStyle title = 1;          // semibold 18: page and dialog titles
inline constexpr TextStyle label = 2;          // semibold 11, tracked, upper case: card and row labels
inline constexpr TextStyle name = 3;           // semibold 13, the alternate face
inline constexpr TextStyle body = 4;           // book 14: messages, menus, overlays
inline constexpr TextStyle bodySmall = 5;      // book 12: hints and settings rows
inline constexpr TextStyle value = 6;          // semibold 13: value texts
inline constexpr TextStyle control = 7;        // semibold 14
inline constexpr TextStyle fine = 8;           // book 11
inline constexpr TextStyle button = 9;         // semibold 12, the alternate face
inline constexpr TextStyle mono = 10;          // mono 12: readouts
inline constexpr TextStyle small = 11;         // book 11
inline constexpr TextStyle italic = 12;        // book italic 12
inline constexpr TextStyle detail = 13;        // book 12: the Perform page's detail text, captions
inline constexpr TextStyle captionCompact = 14; // book 11: compact captions and badges
inline constexpr TextStyle badge = 15;         // semibold 11, the alternate face
inline constexpr TextStyle display = 16;       // book 30: the preset detail's name
} // namespace style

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
