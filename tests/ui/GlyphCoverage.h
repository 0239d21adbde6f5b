#pragma once

#include <juce_graphics/juce_graphics.h>

namespace quarlow::test
{
// The characters of the text that the typeface draws as nothing or as its missing-glyph shape,
// each once, as "U+XXXX" followed by the character. White space is skipped: it has no outline in
// any face. JUCE 7 has no glyph fallback for memory fonts, so such a character shows as a box.
inline juce::StringArray charactersWithoutGlyph (juce::Typeface::Ptr typeface, const juce::String& text)
{
    juce::StringArray missingOnes;
    if (typeface == nullptr)
        return { "no typeface" };

    const juce::Font font (typeface);
    const auto outlineOf = [&] (juce::juce_wchar c, bool& hasGlyph)
    {
        juce::Array<int> glyphs;
        juce::Array<float> offsets;
        font.getGlyphPositions (juce::String::charToString (c), glyphs, offsets);
        juce::Path outline;
        hasGlyph = ! glyphs.isEmpty();
        if (hasGlyph)
            typeface->getOutlineForGlyph (glyphs[0], outline);
        return outline.toString();
    };

    bool placeholderHasGlyph = false;
    const auto placeholder = outlineOf (0xfff0, placeholderHasGlyph);
    for (auto p = text.getCharPointer(); ! p.isEmpty(); ++p)
    {
        const auto c = *p;
        if (juce::CharacterFunctions::isWhitespace (c))
            continue;
        bool hasGlyph = false;
        const auto outline = outlineOf (c, hasGlyph);
        const auto entry = "U+" + juce::String::toHexString ((int) c).toUpperCase() + " " + juce::String::charToString (c);
        if ((! hasGlyph || outline.isEmpty() || (placeholderHasGlyph && outline == placeholder)) && ! missingOnes.contains (entry))
            missingOnes.add (entry);
    }
    return missingOnes;
}
} // namespace quarlow::test
