/*
 * Checks the two numbered text scales, tessik::type and quarlow::ui::type, which share style
 * numbers but not always their meaning: style 15 is 30 pixels high in the first and 11 in the
 * second. Tables of expected rows are compared with the fonts each scale returns, and each
 * drawText is compared pixel by pixel with a reference drawn straight through JUCE. The remaining
 * tests cover the widths of chips and the glyphs that the embedded faces must carry. Faces are
 * compared as typeface pointers, so the checks need the typeface functions to return the same
 * object at each call.
 */
#include "GlyphCoverage.h"
#include "UiTestSupport.h"
#include "tessik/type/ChipWidth.h"
#include "tessik/type/TypeScale.h"
#include "tessik/type/Typefaces.h"
#include "ui/TypeScale.h"

#include <cmath>

namespace
{
using quarlow::test::imagesEqual;
using quarlow::test::inkBounds;
using quarlow::test::paintImage;

enum class Face
{
    semibold,
    book,
    italic,
    mono
};

// The switch covers each enumerator, so the null at the end is reached only by a value cast from
// outside the enum.
juce::Typeface::Ptr libraryFace (Face face)
{
    switch (face)
    {
        case Face::semibold: return tessik::type::semiboldTypeface();
        case Face::book: return tessik::type::bookTypeface();
        case Face::italic: return tessik::type::bookItalicTypeface();
        case Face::mono: return tessik::type::monoTypeface();
    }
    return nullptr;
}

// Tracking is in pixels, while a JUCE font stores it as a proportion of its height. Style 2, 11
// pixels high with 0.88 of tracking, thus has a kerning factor of 0.08.
struct StyleRow
{
    int style;
    Face face;
    float height;
    float tracking;
};

TEST (LibraryTypeScale, EachStyleHasItsFaceSizeAndTracking)
{
    // The last two rows, 99 and -1, are not styles of the scale: an unknown number must give the
    // book face at 14 pixels without tracking.
    const StyleRow rows[] = {
        { 0, Face::semibold, 15, 0.375f }, { 1, Face::semibold, 18, 0 }, { 2, Face::semibold, 11, 0.88f }, { 3, Face::semibold, 13, 0 },
        { 4, Face::book, 14, 0 },          { 5, Face::book, 12, 0 },     { 6, Face::semibold, 13, 0 },     { 7, Face::semibold, 14, 0 },
        { 8, Face::book, 11, 0 },          { 9, Face::semibold, 12, 0 }, { 10, Face::mono, 12, 0 },        { 11, Face::book, 11, 0 },
        { 12, Face::italic, 12, 0 },       { 13, Face::book, 12, 0 },    { 14, Face::book, 11, 0 },        { 15, Face::book, 30, 0 },
        { 16, Face::book, 14, 0 },         { 99, Face::book, 14, 0 },    { -1, Face::book, 14, 0 },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.style);
        const auto font = tessik::type::font (row.style);
        // Without this, a face that failed to load could pass the next check, as two null pointers
        // compare equal.
        ASSERT_NE (libraryFace (row.face), nullptr);
        EXPECT_EQ (font.getTypefacePtr(), libraryFace (row.face));
        EXPECT_FLOAT_EQ (font.getHeight(), row.height);
        EXPECT_NEAR (font.getExtraKerningFactor() * row.height, row.tracking, 1.0e-5f);
    }
    // The pointer checks above would also pass if the italic function returned an upright face, so
    // the typeface's own style name is checked too.
    EXPECT_TRUE (tessik::type::bookItalicTypeface()->getStyle().containsIgnoreCase ("italic"));
}

TEST (LibraryTypeScale, DrawTextUpperCasesOnlyStyleTwo)
{
    auto draw = [] (int style, const juce::String& text)
    {
        return paintImage (120, 24, [&] (juce::Graphics& g)
                           { tessik::type::drawText (g, style, text, { 0, 0, 120, 24 }, juce::Colours::white, juce::Justification::centred); });
    };
    auto reference = [] (int style, const juce::String& text)
    {
        return paintImage (120, 24, [&] (juce::Graphics& g)
                           {
                               g.setColour (juce::Colours::white);
                               g.setFont (tessik::type::font (style));
                               g.drawFittedText (text, { 0, 0, 120, 24 }, juce::Justification::centred, 1);
                           });
    };

    // Each match is paired with a mismatch. The mismatch shows that the two spellings give
    // different pictures, so the match cannot come from blank images or from a face that draws
    // both cases alike.
    EXPECT_TRUE (imagesEqual (draw (2, "lfo"), reference (2, "LFO")));
    EXPECT_FALSE (imagesEqual (draw (2, "lfo"), reference (2, "lfo")));
    EXPECT_TRUE (imagesEqual (draw (9, "lfo"), reference (9, "lfo")));
    EXPECT_FALSE (imagesEqual (draw (9, "lfo"), reference (9, "LFO")));
}

TEST (LibraryTypeScale, LongTextStaysOnOneLineInsideItsAreaAndEndsInAnEllipsis)
{
    const juce::String text ("Resonance follows the keyboard across the whole range");
    // The area lies inside the 120 by 60 image with at least 10 pixels free on each side, so ink
    // that spills over an edge is seen rather than clipped. Its height of 40 has room for two
    // lines, which gives the height check below its meaning.
    const juce::Rectangle<int> area (10, 10, 80, 40);
    const auto image = paintImage (120, 60, [&] (juce::Graphics& g)
                                   { tessik::type::drawText (g, 4, text, area, juce::Colours::white, juce::Justification::centredLeft); });
    const auto ink = inkBounds (image);
    EXPECT_TRUE (area.contains (ink));
    EXPECT_LT (ink.getHeight(), 20); // one line of a 14-pixel font

    juce::GlyphArrangement fitted;
    // Pixels do not tell which characters were drawn, so the same text is laid out again as glyphs
    // with the same font, area and limit of one line. JUCE writes the ellipsis as full stops,
    // hence the '.' expected last.
    fitted.addFittedText (tessik::type::font (4), text, 10, 10, 80, 40, juce::Justification::centredLeft, 1);
    ASSERT_GT (fitted.getNumGlyphs(), 3);
    EXPECT_EQ (fitted.getGlyph (fitted.getNumGlyphs() - 1).getCharacter(), '.');

    // Empty text and an area of no width must both leave the image untouched.
    EXPECT_TRUE (quarlow::test::isBlank (paintImage (40, 20, [] (juce::Graphics& g)
                                                     {
                                                         tessik::type::drawText (g, 4, "", { 0, 0, 40, 20 }, juce::Colours::white, juce::Justification::centred);
                                                         tessik::type::drawText (g, 4, "x", { 0, 0, 0, 20 }, juce::Colours::white, juce::Justification::centred);
                                                     })));
}

TEST (LibraryTypeScale, ChipWidthsSitOnTheChipGrid)
{
    EXPECT_EQ (tessik::type::chipTextWidth (""), 48);

    for (const juce::String text : { "Bass", "Acid", "Distorted", "Wobble lead", "Very long tag name indeed" })
    {
        SCOPED_TRACE (text);
        // Up to 8 characters the chip uses style 14 (11 pixels), beyond that style 13 (12 pixels).
        // "Acid" takes the first and "Distorted", with 9 characters, the second.
        const auto font = tessik::type::font (text.length() <= 8 ? 14 : 13);
        const int needed = (int) std::ceil (font.getStringWidthFloat (text)) + 16;
        const int width = tessik::type::chipTextWidth (text);
        // Widths run 48, 104, 160 and so on, and the chip must take the first that holds the text
        // and its 16 extra pixels. A need of 60 gives 104: 104 is enough, and one step less, 48,
        // is not.
        EXPECT_EQ ((width - 48) % 56, 0);
        EXPECT_GE (width, needed);
        EXPECT_LT (width - 56, needed);
    }
}

struct ProductRow
{
    int style;
    quarlow::ui::type::FontFace face;
    float height;
    float tracking;
    bool upperCase;
};

TEST (ProductTypeScale, EachStyleHasItsFaceSizeTrackingAndCase)
{
    using F = quarlow::ui::type::FontFace;
    // The last row, -3, is no style and must fall back to book at 14 pixels.
    const ProductRow rows[] = {
        { 0, F::semibold, 18, 0.45f, false }, { 1, F::semibold, 18, 0, false },   { 2, F::semibold, 11, 0.88f, true },
        { 3, F::semiboldAlt, 13, 0, false },  { 4, F::book, 14, 0, false },       { 5, F::book, 12, 0, false },
        { 6, F::semibold, 13, 0, false },     { 7, F::semibold, 14, 0, false },   { 8, F::book, 11, 0, false },
        { 9, F::semiboldAlt, 12, 0, false },  { 10, F::mono, 12, 0, false },      { 11, F::book, 11, 0, false },
        { 12, F::bookItalic, 12, 0, false },  { 13, F::book, 12, 0, false },      { 14, F::book, 11, 0, false },
        { 15, F::semiboldAlt, 11, 0, false }, { 16, F::book, 30, 0, false },      { 17, F::book, 14, 0, false },
        { -3, F::book, 14, 0, false },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.style);
        const auto font = quarlow::ui::type::font (row.style);
        EXPECT_EQ (font.getTypefacePtr(), quarlow::ui::type::typefaceFor (row.face));
        EXPECT_FLOAT_EQ (font.getHeight(), row.height);
        EXPECT_NEAR (font.getExtraKerningFactor() * row.height, row.tracking, 1.0e-5f);
        // A font holds no letter case, so this is read from the style's spec.
        EXPECT_EQ (quarlow::ui::type::textStyleSpec (row.style).upperCase, row.upperCase);
    }

    // Face 4 is the semibold data as a typeface object of its own.
    EXPECT_NE (quarlow::ui::type::typefaceFor (F::semibold), quarlow::ui::type::typefaceFor (F::semiboldAlt));
    // The faces are numbered 0 to 7. Unlike an unknown style, an unknown face has no fallback and
    // gives null.
    EXPECT_EQ (quarlow::ui::type::typefaceFor (static_cast<F> (8)), nullptr);
    EXPECT_EQ (quarlow::ui::type::detailFont().getHeight(), 12.0f);

    // With no typeface object to use, the font must still name its family and style, here those of
    // the italic style 12.
    const auto named = quarlow::ui::type::fontFromSpec (quarlow::ui::type::textStyleSpec (12), nullptr);
    EXPECT_EQ (named.getTypefaceName(), "Sohne");
    EXPECT_EQ (named.getTypefaceStyle(), "Buch Kursiv");
    EXPECT_FLOAT_EQ (named.getHeight(), 12.0f);
}

TEST (ProductTypeScale, DrawTextUpperCasesByItsStyleAndCutsWithAnEllipsis)
{
    auto draw = [] (int style, const juce::String& text, juce::Rectangle<int> area)
    {
        return paintImage (120, 30, [=] (juce::Graphics& g)
                           { quarlow::ui::type::drawText (g, style, text, area, juce::Colours::white, juce::Justification::centredLeft); });
    };
    auto reference = [] (int style, const juce::String& text, juce::Rectangle<int> area)
    {
        // The reference uses JUCE's single-line drawText with its ellipsis flag on, whereas the
        // library's reference above uses drawFittedText.
        return paintImage (120, 30, [=] (juce::Graphics& g)
                           {
                               g.setColour (juce::Colours::white);
                               g.setFont (quarlow::ui::type::font (style));
                               g.drawText (text, area, juce::Justification::centredLeft, true);
                           });
    };
    const juce::Rectangle<int> wide (0, 0, 120, 30);
    EXPECT_TRUE (imagesEqual (draw (2, "Perform", wide), reference (2, "PERFORM", wide)));
    EXPECT_TRUE (imagesEqual (draw (13, "Perform", wide), reference (13, "Perform", wide)));
    EXPECT_FALSE (imagesEqual (draw (13, "Perform", wide), reference (13, "PERFORM", wide)));

    // Starting at 5 and ending at 65 in an image 120 wide leaves space on both sides where
    // overflowing ink would show.
    const juce::Rectangle<int> narrow (5, 0, 60, 30);
    const auto cut = draw (13, "Filter envelope amount", narrow);
    EXPECT_TRUE (narrow.contains (inkBounds (cut)));
    EXPECT_TRUE (imagesEqual (cut, reference (13, "Filter envelope amount", narrow)));

    // The font and colour stay set, also for empty text.
    paintImage (10, 10, [] (juce::Graphics& g)
                {
                    // The check sits inside the paint callback because the font belongs to this
                    // graphics context. 11 pixels is the height of style 2.
                    quarlow::ui::type::drawText (g, 2, "", { 0, 0, 10, 10 }, juce::Colours::red, juce::Justification::centred);
                    EXPECT_FLOAT_EQ (g.getCurrentFont().getHeight(), 11.0f);
                });
}

// JUCE 7 has no glyph fallback for memory fonts: every face must carry what the texts use.
TEST (EmbeddedFaces, EveryFaceHasTheGlyphsTheTextsUse)
{
    // The bytes are UTF-8 and need the explicit pointer type, since a juce::String made from a
    // plain char pointer expects ASCII.
    juce::String needed (juce::CharPointer_UTF8 ("\xc3\x97\xe2\x88\x92\xc2\xb7\xe2\x80\x94\xe2\x80\xa6\xc2\xb1\xe2\x80\xba\xc2\xb0"));
    for (juce::juce_wchar c = 0xc0; c <= 0xff; ++c)
        needed += juce::String::charToString (c);

    using F = quarlow::ui::type::FontFace;
    std::vector<std::pair<juce::String, juce::Typeface::Ptr>> faces {
        { "library semibold", tessik::type::semiboldTypeface() }, { "library book", tessik::type::bookTypeface() },
        { "library italic", tessik::type::bookItalicTypeface() }, { "library mono", tessik::type::monoTypeface() },
    };
    // Covers faces 0 to 7, the whole range that typefaceFor answers; a new face needs this bound
    // raised, or its glyphs go unchecked.
    for (int i = 0; i < 8; ++i)
        faces.emplace_back ("product face " + juce::String (i), quarlow::ui::type::typefaceFor (static_cast<F> (i)));

    for (const auto& [name, typeface] : faces)
    {
        SCOPED_TRACE (name);
        ASSERT_NE (typeface, nullptr);
        EXPECT_EQ (quarlow::test::charactersWithoutGlyph (typeface, needed), juce::StringArray());
    }
}
} // namespace
