/*
 * Paints focus rings and lit wells into small off-screen images and reads single pixels back, so
 * shape, colour and coverage are checked without a window. The shading is tested first as plain
 * numbers: strength from distance, intensity and amount, then the direction and colours of the
 * gradient. The last test joins these steps through real components, where the light must be
 * placed before anything is painted. Its checks run in order, because the light set halfway
 * through stays in force for the rest.
 */
#include "UiTestSupport.h"
#include "tessik/theme/FocusRing.h"
#include "tessik/theme/SurfacePainters.h"
#include "tessik/theme/WellTexture.h"

namespace
{
using namespace tessik::theme;
using quarlow::test::coloursNear;
using quarlow::test::isBlank;
using quarlow::test::paintImage;

const juce::Colour focusColour (215, 255, 56);

class FocusRingAndWell : public quarlow::test::ThemeSandbox
{
};

TEST_F (FocusRingAndWell, FocusRingShapes)
{
    auto ring = [] (juce::Rectangle<float> bounds, int shape, float radius)
    { return paintImage (40, 20, [=] (juce::Graphics& g) { paintFocusRing (g, bounds, shape, radius); }); };

    // Bounds of 2 by 2 leave no room for a ring, and a shape number outside 0 to 2 draws nothing
    // rather than falling back to a rectangle.
    EXPECT_TRUE (isBlank (ring ({ 0, 0, 2, 2 }, 0, 0)));
    EXPECT_TRUE (isBlank (ring ({ 0, 0, 40, 20 }, 3, 0)));
    EXPECT_TRUE (isBlank (ring ({ 0, 0, 40, 20 }, -1, 0)));

    const auto rect = ring ({ 0, 0, 40, 20 }, 0, 0);
    // The tolerance of 0 demands full coverage here, so an edge softened by anti-aliasing would
    // fail. The ring must also end before x = 4, leaving the inside clear.
    EXPECT_TRUE (coloursNear (rect.getPixelAt (1, 10), focusColour, 0));
    EXPECT_TRUE (coloursNear (rect.getPixelAt (1, 1), focusColour, 0));
    EXPECT_EQ (rect.getPixelAt (4, 10).getAlpha(), 0);

    // The radius passed is 0, yet the corner must come out empty: a pill takes its rounding from
    // its bounds, not from the argument.
    const auto pill = ring ({ 0, 0, 40, 20 }, 2, 0);
    EXPECT_EQ (pill.getPixelAt (1, 1).getAlpha(), 0); // radius half the inset height
    EXPECT_TRUE (coloursNear (pill.getPixelAt (20, 1), focusColour, 0));

    const auto ellipse = ring ({ 0, 0, 40, 20 }, 1, 0);
    EXPECT_EQ (ellipse.getPixelAt (2, 2).getAlpha(), 0);
    EXPECT_TRUE (coloursNear (ellipse.getPixelAt (20, 1), focusColour, 0));
}

TEST (WellShading, StrengthFadesWithDistanceButNeverBelowAThirdOfIt)
{
    WellLight light { true, { 0, 0 }, 100.0f, 0.8f };
    const juce::Rectangle<float> bounds (0, 0, 40, 20);
    const auto base = juce::Colour (100, 100, 100);

    struct Row
    {
        float distance, intensity, amount, expected;
    };
    // Expected strength is intensity times amount times a distance factor that is 0.5 at half the
    // range and stops falling at 0.35. So 50 of 100 at intensity 0.8 gives 0.4, and 300 gives 0.35
    // * 0.8 * 0.5 = 0.14. Intensity 2 or amount 3 gives no more than 1 would.
    const Row rows[] = {
        { 0.0f, 0.8f, 0.5f, 0.4f },     { 50.0f, 0.8f, 1.0f, 0.4f },  { 300.0f, 0.8f, 0.5f, 0.35f * 0.8f * 0.5f },
        { 300.0f, 2.0f, 1.0f, 0.35f },  { 0.0f, 1.0f, 3.0f, 1.0f },   { 10.0f, 0.0f, 1.0f, 0.0f },
        { 10.0f, 1.0f, 0.0f, 0.0f },
    };
    for (const auto& row : rows)
    {
        light.intensity = row.intensity;
        const auto shading = computeWellShading (light, { 20, -50 }, row.distance, bounds, base, false, row.amount);
        EXPECT_NEAR (shading.strength, row.expected, 1.0e-5f) << row.distance << " " << row.intensity << " " << row.amount;
        EXPECT_EQ (shading.active, row.expected > 0.0f);
    }

    // The last row left the intensity at 1, so distance 5 against a range of 1 yields the bare
    // floor of 0.35.
    light.range = 0.0f; // counts as 1
    EXPECT_NEAR (computeWellShading (light, { 0, 0 }, 5.0f, bounds, base, false, 1.0f).strength, 0.35f, 1.0e-5f);
    light.enabled = false;
    EXPECT_FALSE (computeWellShading (light, { 0, 0 }, 0.0f, bounds, base, false, 1.0f).active);
}

TEST (WellShading, GradientRunsFromTheEdgeFacingTheLight)
{
    const WellLight light { true, { 0, 0 }, 100.0f, 1.0f };
    const juce::Rectangle<float> bounds (0, 0, 40, 20);
    const auto base = juce::Colour (100, 100, 100);

    // A light at the very centre counts as straight above.
    const auto above = computeWellShading (light, bounds.getCentre(), 0.0f, bounds, base, false, 1.0f);
    EXPECT_EQ (above.start, juce::Point<float> (20, 0));
    EXPECT_EQ (above.end, juce::Point<float> (20, 20));

    // The gradient follows the point passed in, not the light's own position, which stays at (0,
    // 0) in both calls. From the centre (20, 10) this point lies due left, hence a level gradient.
    const auto left = computeWellShading (light, { -100, 10 }, 0.0f, bounds, base, true, 1.0f);
    EXPECT_EQ (left.start, juce::Point<float> (0, 10));
    EXPECT_EQ (left.end, juce::Point<float> (40, 10));

    // Raised surfaces are lit on the light's side, recessed ones shadowed there.
    EXPECT_EQ (above.fillStart, juce::Colour (125, 125, 125)); // 16 % towards white
    // From grey 100 these are 100 + 0.16 * 155 = 124.8, rounded to 125, and 100 * 0.82 = 82.
    EXPECT_EQ (above.fillEnd, juce::Colour (82, 82, 82));      // 18 % towards black
    EXPECT_NEAR (above.rimStart.getFloatAlpha(), 0.42f, 0.005f);
    EXPECT_NEAR (above.rimEnd.getFloatAlpha(), 0.3f, 0.005f);
    EXPECT_EQ (left.fillStart, juce::Colour (88, 88, 88));
    EXPECT_EQ (left.fillEnd, juce::Colour (125, 125, 125));
    EXPECT_NEAR (left.rimStart.getFloatAlpha(), 0.32f, 0.005f);
    EXPECT_EQ (left.rimEnd.getAlpha(), 0);
}

TEST_F (FocusRingAndWell, TextureNeedsAPlacedLightAndATopLevelComponentAboveTheSurface)
{
    juce::Component top, child;
    top.setBounds (0, 0, 200, 200);
    child.setBounds (50, 100, 40, 20);
    top.addAndMakeVisible (child);
    juce::Component orphan;
    orphan.setBounds (0, 0, 40, 20);

    auto texture = [] (const juce::Component& c)
    {
        return paintImage (40, 20, [&] (juce::Graphics& g)
                           { paintWellTexture (g, c, { 0, 0, 40, 20 }, 4.0f, juce::Colour (100, 100, 100), false, 1.0f); });
    };

    // Must run before the light is set below, since it relies on the initial state.
    EXPECT_TRUE (isBlank (texture (child))); // light not placed yet

    // The position is read in the top component's coordinates: the child's centre is (70, 110)
    // there, so the light is 102 above it. Read in the child's own coordinates it would be almost
    // level with the centre.
    wellLight = { true, { 100.0f, 8.0f }, 200.0f, 1.0f };
    EXPECT_TRUE (isBlank (texture (orphan)));
    const auto lit = texture (child);
    EXPECT_FALSE (isBlank (lit));
    // Lit from above: the top row is brighter than the bottom row.
    EXPECT_GT (lit.getPixelAt (20, 2).getRed(), lit.getPixelAt (20, 17).getRed());

    // The display well paints the texture over its surface for the component.
    const auto plain = paintImage (40, 20, [] (juce::Graphics& g) { paintSurface (g, { 0, 0, 40, 20 }, SurfaceRole::displayWell); });
    // Bounds and role match the plain surface, so a difference between the images can come only
    // from what the well adds.
    const auto well = paintImage (40, 20, [&] (juce::Graphics& g) { paintDisplayWell (g, child, { 0, 0, 40, 20 }, SurfaceRole::displayWell); });
    EXPECT_FALSE (quarlow::test::imagesEqual (plain, well));
}
} // namespace
