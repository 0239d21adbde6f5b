/*
 * Holds the type scale as a table and builds fonts and draws text from it. font and drawText both
 * look styles up through textStyleSpec, so a number outside the table gets the fallback style
 * rather than a read past the end.
 */
#include "TypeScale.h"
#include "Typefaces.h"

namespace tessik::type
{
namespace
{
// The row's position is the style number, so inserting or moving a row changes the styles of
// existing callers.
constexpr TextStyleSpec specs[] = {
    { Face::semibold, 15.0f, 0.375f, false }, // 0
    { Face::semibold, 18.0f, 0.0f, false },   // 1
    { Face::semibold, 11.0f, 0.88f, true },   // 2
    { Face::semibold, 13.0f, 0.0f, false },   // 3
    { Face::book, 14.0f, 0.0f, false },       // 4
    { Face::book, 12.0f, 0.0f, false },       // 5
    { Face::semibold, 13.0f, 0.0f, false },   // 6
    { Face::semibold, 14.0f, 0.0f, false },   // 7
    { Face::book, 11.0f, 0.0f, false },       // 8
    { Face::semibold, 12.0f, 0.0f, false },   // 9
    { Face::mono, 12.0f, 0.0f, false },       // 10
    { Face::book, 11.0f, 0.0f, false },       // 11
    { Face::bookItalic, 12.0f, 0.0f, false }, // 12
    { Face::book, 12.0f, 0.0f, false },       // 13
    { Face::book, 11.0f, 0.0f, false },       // 14
    { Face::book, 30.0f, 0.0f, false },       // 15
};

constexpr TextStyleSpec fallbackSpec { Face::book, 14.0f, 0.0f, false };

juce::Typeface::Ptr typefaceFor (Face face)
{
    switch (face)
    {
        case Face::semibold: return semiboldTypeface();
        case Face::book: return bookTypeface();
        case Face::bookItalic: return bookItalicTypeface();
        case Face::mono: return monoTypeface();
    }
    // Reached for a value outside the enum; font then treats it like a typeface that could not be
    // had.
    return nullptr;
}
} // namespace

TextStyleSpec textStyleSpec (TextStyle style)
{
    if (style < 0 || style >= (int) std::size (specs))
        return fallbackSpec;
    return specs[style];
}

juce::Font font (TextStyle style)
{
    const auto spec = textStyleSpec (style);
    auto typeface = typefaceFor (spec.face);

    // Without a typeface the default font is used at the same height, and bookItalic then has to
    // ask for its slant explicitly.
    juce::Font result = typeface != nullptr ? juce::Font (typeface).withHeight (spec.height) : juce::Font (spec.height);
    if (spec.face == Face::bookItalic && typeface == nullptr)
        result.setItalic (true);
    if (spec.tracking != 0.0f && spec.height > 0.0f)
        result.setExtraKerningFactor (spec.tracking / spec.height);
    return result;
}

void drawText (juce::Graphics& g, TextStyle style, const juce::String& text, juce::Rectangle<int> area, juce::Colour colour,
               juce::Justification justification)
{
    if (text.isEmpty() || area.getWidth() <= 0 || area.getHeight() <= 0)
        return;

    g.setColour (colour);
    g.setFont (font (style));
    // Upper case is applied at drawing time, so a caller that measures such a style must convert
    // the text first. The final 1 keeps the text on one line.
    g.drawFittedText (textStyleSpec (style).upperCase ? text.toUpperCase() : text, area, justification, 1);
}
} // namespace tessik::type
