/*
 * Paints surfaces, shadows and frames into small images and compares single pixels with colours
 * worked out from the built-in theme's numbers. Each test hands paintImage a lambda that draws,
 * then reads the result; pixels left undrawn have alpha 0, which is how the tests find the outer
 * edge of a shape. The painters take their colours from the active theme, so the well test
 * publishes an altered theme before it paints.
 */
#include "UiTestSupport.h"
#include "tessik/theme/SurfacePainters.h"

namespace
{
using namespace tessik::theme;
using quarlow::test::coloursNear;
using quarlow::test::paintImage;

// TEST_F uses the fixture's class name as the suite name, so this empty subclass gives the shared
// sandbox the suite's own name.
class SurfacePainters : public quarlow::test::ThemeSandbox
{
};

TEST_F (SurfacePainters, CardIsAVerticalGradientWithHighlightAndNoBorderOrShadow)
{
    // With -1 for both trailing arguments the card keeps its built-in shape: rounded corners and
    // stroke 0.
    const auto image = paintImage (120, 60, [] (juce::Graphics& g) { paintSurface (g, { 10, 10, 100, 40 }, SurfaceRole::card, -1, -1); });
    const auto raised = juce::Colour (26, 47, 50);

    EXPECT_TRUE (coloursNear (image.getPixelAt (60, 30), raised, 2));                 // midPoint 0.5: the plain colour
    // Row 49 is the last row of an area covering 10 to 49. darker (0.095f) divides each channel by
    // 1.095, so (26, 47, 50) becomes (23, 42, 45).
    EXPECT_TRUE (coloursNear (image.getPixelAt (60, 49), raised.darker (0.095f), 2)); // bottom edge
    const auto top = raised.brighter (0.045f);
    // The highlight starts from surface.overlay, not from the card's own fill; 0.18 is the card's
    // highlightAlpha.
    const auto highlight = juce::Colour (34, 62, 68).brighter (0.1f).withAlpha (0.18f);
    EXPECT_TRUE (coloursNear (image.getPixelAt (60, 10), top.overlaidWith (highlight), 3)); // 2-pixel highlight
    // The gradient reaches the plain colour 20 rows down. The centre of row 13 is 3.5 rows in, a
    // drift of about 1.6 in red, which the tolerance of 3 absorbs.
    EXPECT_TRUE (coloursNear (image.getPixelAt (60, 13), top, 3));                          // below the highlight

    // Stroke 0: the edge column has the body colour, and nothing lies outside the area.
    EXPECT_TRUE (coloursNear (image.getPixelAt (10, 30), image.getPixelAt (60, 30), 1));
    EXPECT_EQ (image.getPixelAt (9, 30).getAlpha(), 0);
    EXPECT_EQ (image.getPixelAt (60, 51).getAlpha(), 0);
    EXPECT_LT (image.getPixelAt (10, 10).getAlpha(), 255); // rounded corner
}

TEST_F (SurfacePainters, CardRaisedDrawsItsSmallShadowAndAHairlineBorder)
{
    const auto image = paintImage (120, 70, [] (juce::Graphics& g) { paintSurface (g, { 10, 10, 100, 40 }, SurfaceRole::cardRaised); });

    // Shadow: 2 pixels larger on every side (8 / 4), 2 lower, black at 0.18 * 0.45.
    const auto shadowAlpha = juce::roundToInt (0.18f * 0.45f * 255.0f);
    // The alpha comes to 0.18 * 0.45 * 255 = 20.7, rounded to 21. Column 8 is the area's left
    // edge, 10, less the spread of 2.
    EXPECT_NEAR (image.getPixelAt (8, 30).getAlpha(), shadowAlpha, 1);
    EXPECT_EQ (image.getPixelAt (7, 30).getAlpha(), 0);
    // The area ends at row 50; spread 2 and drop 2 move the shadow's end to 54, so 53 is its last
    // row.
    EXPECT_NEAR (image.getPixelAt (60, 53).getAlpha(), shadowAlpha, 1);
    EXPECT_EQ (image.getPixelAt (60, 54).getAlpha(), 0);
    // At the top, spread and drop cancel out (10 - 2 + 2 = 10), so no shadow shows above the area.
    EXPECT_EQ (image.getPixelAt (60, 9).getAlpha(), 0);

    // Border: 1 pixel of border.subtle inset by half a pixel.
    EXPECT_TRUE (coloursNear (image.getPixelAt (10, 30), juce::Colour (89, 137, 150), 1));
}

TEST_F (SurfacePainters, RecessedWellShadesByTheDarkOrLightConstants)
{
    // A light fill makes the shading constants measurable.
    const auto light = juce::Colour (200, 200, 200);
    // Publishes a copy of the built-in theme with only isDark and the well's fill changed, then
    // samples row 1, which lies just inside the 1-pixel border.
    auto rowOne = [&] (bool dark)
    {
        auto theme = makeDefaultTheme();
        theme.isDark = dark;
        theme.colours[ColourRole::surfacePanel] = light;
        activeTheme().assign (theme);
        return paintImage (100, 40, [] (juce::Graphics& g) { paintSurface (g, { 0, 0, 100, 40 }, SurfaceRole::displayWell); })
            .getPixelAt (50, 1);
    };

    // Row 1: the top gradient (reach 0.28 * 40) under the 2-pixel band.
    const float reach = 0.28f * 40.0f;
    // Black laid over a colour at alpha a multiplies it by 1 - a. The centre of row 1 is 1.5
    // pixels down and reach is 11.2, which gives about 170 for light and 99 for dark, far enough
    // apart for a tolerance of 5.
    const float lightExpected = 200.0f * (1.0f - 0.1f * (1.0f - 1.5f / reach)) * (1.0f - 0.07f);
    const float darkExpected = 200.0f * (1.0f - 0.34f * (1.0f - 1.5f / reach)) * (1.0f - 0.3f);
    EXPECT_NEAR (rowOne (false).getRed(), lightExpected, 5.0f);
    EXPECT_NEAR (rowOne (true).getRed(), darkExpected, 5.0f);

    // The bottom line is surface.raised brightened, inside the 1-pixel border.
    const auto image = paintImage (100, 40, [] (juce::Graphics& g) { paintSurface (g, { 0, 0, 100, 40 }, SurfaceRole::displayWell, -1, 0); });
    // The final 0 removes the border, so the bottom line itself lies on row 39.
    EXPECT_TRUE (coloursNear (image.getPixelAt (50, 39), juce::Colour (26, 47, 50).brighter (0.1f), 1));
}

TEST_F (SurfacePainters, ShadowLevels)
{
    const auto none = paintImage (100, 100, [] (juce::Graphics& g) { paintShadow (g, { 20, 20, 40, 20 }, ShadowLevel::none, 0); });
    EXPECT_TRUE (quarlow::test::isBlank (none));

    // lg: spread 28 / 4 = 7, dropped 12.
    const auto lg = paintImage (100, 100, [] (juce::Graphics& g) { paintShadow (g, { 20, 20, 40, 20 }, ShadowLevel::lg, 0); });
    // Left 20 - 7 = 13, top 20 - 7 + 12 = 25, width 40 + 14 = 54, height 20 + 14 = 34.
    EXPECT_EQ (quarlow::test::inkBounds (lg), juce::Rectangle<int> (13, 25, 54, 34));
    EXPECT_NEAR (lg.getPixelAt (40, 40).getAlpha(), juce::roundToInt (0.28f * 0.45f * 255.0f), 1);
}

TEST_F (SurfacePainters, RoleSurfaceBorrowsTheCardStyleButFillsWithTheGivenRole)
{
    const auto image = paintImage (100, 40, [] (juce::Graphics& g)
                                   { paintRoleSurface (g, { 0, 0, 100, 40 }, ColourRole::textPrimary, 0, ColourRole::borderSubtle, 0); });
    EXPECT_TRUE (coloursNear (image.getPixelAt (50, 20), juce::Colour (247, 245, 221), 2));
    // The last row carries the card's bottomShade of 0.095, although the fill is a text colour.
    EXPECT_TRUE (coloursNear (image.getPixelAt (50, 39), juce::Colour (247, 245, 221).darker (0.095f), 2));
    EXPECT_EQ (image.getPixelAt (0, 0).getAlpha(), 255); // radius 0: square corners
}

TEST_F (SurfacePainters, FrameRectAndEmptyAreasDrawNothingOdd)
{
    const auto empty = paintImage (40, 40, [] (juce::Graphics& g)
                                   {
                                       // cardRaised has a shadow that spreads 2 pixels outwards,
                                       // so a zero width must stop the shadow as well as the body.
                                       paintSurface (g, { 10, 10, 0, 20 }, SurfaceRole::cardRaised);
                                       paintFrameRect (g, { 5, 5, 0, 10 }, juce::Colours::red, juce::Colours::blue, 2, 1);
                                   });
    EXPECT_TRUE (quarlow::test::isBlank (empty));

    const auto frame = paintImage (40, 40, [] (juce::Graphics& g)
                                   { paintFrameRect (g, { 5, 5, 30, 30 }, juce::Colours::red, juce::Colours::blue, 0, 1); });
    // The area covers columns 5 to 34, so both outer columns belong to the 1-pixel border. Whole
    // pixels are covered, hence the exact comparison.
    EXPECT_EQ (frame.getPixelAt (5, 20), juce::Colours::blue);
    EXPECT_EQ (frame.getPixelAt (20, 20), juce::Colours::red);
    EXPECT_EQ (frame.getPixelAt (34, 20), juce::Colours::blue);
}
} // namespace
