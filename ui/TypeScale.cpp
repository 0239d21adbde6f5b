/*
 * Turns a style number into a ready font and draws text with it. The number picks a row of one
 * constant table, the row's face picks the embedded typeface, and the row's height and tracking
 * finish the font. Drawing goes back to the same row for the upper-case flag.
 */
#include "TypeScale.h"

namespace quarlow::ui::type
{
namespace
{
using F = FontFace;

// The row's position is the style number, so a row inserted or moved changes the meaning of every
// later number and of the names in namespace style.
constexpr TextStyleSpec specs[] = {
    { F::semibold, "Sohne", "Halbfett", 18.0f, 0.45f, false },     // 0
    { F::semibold, "Sohne", "Halbfett", 18.0f, 0.0f, false },      // 1
    { F::semibold, "Sohne", "Halbfett", 11.0f, 0.88f, true },      // 2
    { F::semiboldAlt, "Sohne", "Halbfett", 13.0f, 0.0f, false },   // 3
    { F::book, "Sohne", "Buch", 14.0f, 0.0f, false },              // 4
    { F::book, "Sohne", "Buch", 12.0f, 0.0f, false },              // 5
    { F::semibold, "Sohne", "Halbfett", 13.0f, 0.0f, false },      // 6
    { F::semibold, "Sohne", "Halbfett", 14.0f, 0.0f, false },      // 7
    { F::book, "Sohne", "Buch", 11.0f, 0.0f, false },              // 8
    { F::semiboldAlt, "Sohne", "Halbfett", 12.0f, 0.0f, false },   // 9
    { F::mono, "Sohne Mono", "Buch", 12.0f, 0.0f, false },         // 10
    { F::book, "Sohne", "Buch", 11.0f, 0.0f, false },              // 11
    { F::bookItalic, "Sohne", "Buch Kursiv", 12.0f, 0.0f, false }, // 12
    { F::book, "Sohne", "Buch", 12.0f, 0.0f, false },              // 13
    { F::book, "Sohne", "Buch", 11.0f, 0.0f, false },              // 14
    { F::semiboldAlt, "Sohne", "Halbfett", 11.0f, 0.0f, false },   // 15
    { F::book, "Sohne", "Buch", 30.0f, 0.0f, false },              // 16
};

constexpr int fallbackStyle = style::body;
} // namespace

const TextStyleSpec& textStyleSpec (TextStyle style)
{
    // TextStyle is a plain int, so the range is checked here: -1 or 17 gives row 4.
    if (style < 0 || style >= (int) std::size (specs))
        return specs[fallbackStyle];
    return specs[style];
}

juce::Font fontFromSpec (const TextStyleSpec& spec, juce::Typeface::Ptr typeface)
{
    // With a typeface, the row's family and style names play no part.
    if (typeface != nullptr)
        return juce::Font (typeface).withHeight (spec.height);

    juce::Font result (juce::String (spec.family), spec.height, juce::Font::plain);
    const juce::String styleName (spec.style);
    if (styleName.isNotEmpty() && styleName != "Regular")
        result.setTypefaceStyle (styleName);
    return result;
}

juce::Font font (TextStyle style)
{
    const auto& spec = textStyleSpec (style);
    auto result = fontFromSpec (spec, typefaceFor (spec.face));
    // The kerning factor is a proportion of the font height, so pixels are divided by it: style 0
    // gives 0.45 / 18 = 0.025. A height of zero must not reach the division.
    if (spec.tracking != 0.0f && spec.height > 0.0f)
        result.setExtraKerningFactor (spec.tracking / spec.height);
    return result;
}

juce::Font detailFont()
{
    return font (style::detail);
}

void drawText (juce::Graphics& g, TextStyle style, const juce::String& text, juce::Rectangle<int> area, juce::Colour colour,
               juce::Justification justification)
{
    g.setFont (font (style));
    g.setColour (colour);
    // Comes after the font and colour are set, so empty text still leaves both on the context.
    if (text.isEmpty())
        return;
    g.drawText (textStyleSpec (style).upperCase ? text.toUpperCase() : text, area, justification, true);
}
} // namespace quarlow::ui::type
