#include "UiTestSupport.h"
#include "tessik/theme/SurfacePainters.h"
#include "tessik/theme/WellTexture.h"
#include "ui/widgets/DisplayWellCache.h"

#include <gtest/gtest.h>

namespace
{
using namespace tessik::theme;
using quarlow::test::paintImage;
using quarlow::ui::widgets::DisplayWellCache;

class DisplayWellCacheTest : public quarlow::test::ThemeSandbox
{
protected:
    // A component inside a top-level one, so that the light can reach it.
    juce::Component top, well;

    void SetUp() override
    {
        ThemeSandbox::SetUp();
        top.setBounds (0, 0, 400, 300);
        top.addAndMakeVisible (well);
        well.setBounds (40, 30, 220, 90);
    }

    juce::Image direct()
    {
        return paintImage (220, 90, [this] (juce::Graphics& g) { paintDisplayWell (g, well, { 0, 0, 220, 90 }, SurfaceRole::displayWell); });
    }
    juce::Image cached (DisplayWellCache& cache)
    {
        return paintImage (220, 90, [&] (juce::Graphics& g) { cache.paint (g, well, { 0, 0, 220, 90 }); });
    }
};

::testing::AssertionResult samePixels (const juce::Image& a, const juce::Image& b)
{
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
        {
            const auto p = a.getPixelAt (x, y), q = b.getPixelAt (x, y);
            if (std::abs (p.getRed() - q.getRed()) > 1 || std::abs (p.getGreen() - q.getGreen()) > 1
                || std::abs (p.getBlue() - q.getBlue()) > 1 || std::abs (p.getAlpha() - q.getAlpha()) > 1)
                return ::testing::AssertionFailure() << "pixel " << x << "," << y << ": " << p.toDisplayString (true) << " vs "
                                                     << q.toDisplayString (true);
        }
    return ::testing::AssertionSuccess();
}

// How many pixels differ by more than the tolerance in any channel.
int pixelsApart (const juce::Image& a, const juce::Image& b, int tolerance)
{
    int count = 0;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
        {
            const auto p = a.getPixelAt (x, y), q = b.getPixelAt (x, y);
            if (std::abs (p.getRed() - q.getRed()) > tolerance || std::abs (p.getGreen() - q.getGreen()) > tolerance
                || std::abs (p.getBlue() - q.getBlue()) > tolerance || std::abs (p.getAlpha() - q.getAlpha()) > tolerance)
                ++count;
        }
    return count;
}

TEST_F (DisplayWellCacheTest, DrawsWhatTheWellPainterDrawsAndRendersAgainOnlyWhenAnInputChanges)
{
    DisplayWellCache cache;
    EXPECT_TRUE (samePixels (cached (cache), direct()));
    cached (cache);
    EXPECT_EQ (cache.getRenderCount(), 1);

    // Each of these changes the well's pixels: the next paint renders it anew and matches again.
    const std::function<void()> changes[] = {
        [] {
            auto theme = makeDefaultTheme();
            theme.colours[theme.surface (SurfaceRole::displayWell).fill] = juce::Colour (0xff405060);
            activeTheme().assign (theme);
        },
        [] {
            auto theme = activeTheme();
            theme.isDark = ! theme.isDark;
            activeTheme().assign (theme);
        },
        [] { wellLight = { true, { 10.0f, 10.0f }, 300.0f, 0.8f }; },
        [this] { well.setTopLeftPosition (120, 150); },
    };
    int renders = 1;
    for (const auto& change : changes)
    {
        change();
        EXPECT_TRUE (samePixels (cached (cache), direct())) << "after change " << renders;
        EXPECT_EQ (cache.getRenderCount(), ++renders);
    }
}

TEST_F (DisplayWellCacheTest, AtAnyScaleAndPlaceTheCachedWellLandsOnTheSamePixels)
{
    // The window's scale puts the well a fraction of a pixel off the grid: the cached pixels must
    // be those the painter draws there, copied, not an image resampled into place.
    const struct
    {
        float scale;
        juce::Point<int> origin;
    } placements[] = { { 1.0f, { 3, 2 } }, { 1.1378927f, { 40, 30 } }, { 1.1378927f, { 41, 33 } }, { 1.25f, { 7, 9 } },
                       { 1.5f, { 5, 5 } },  { 0.75f, { 13, 11 } } };
    for (const auto& p : placements)
    {
        const auto at = [&] (const std::function<void (juce::Graphics&)>& paint)
        {
            return paintImage (400, 200, [&] (juce::Graphics& g)
                               {
                                   g.addTransform (juce::AffineTransform::scale (p.scale));
                                   g.setOrigin (p.origin);
                                   paint (g);
                               });
        };
        const auto direct = at ([this] (juce::Graphics& g) { paintDisplayWell (g, well, { 0, 0, 220, 90 }, SurfaceRole::displayWell); });
        DisplayWellCache cache;
        const auto first = at ([&] (juce::Graphics& g) { cache.paint (g, well, { 0, 0, 220, 90 }); });
        const auto again = at ([&] (juce::Graphics& g) { cache.paint (g, well, { 0, 0, 220, 90 }); });
        // A corner pixel or two may round its coverage differently, as the arc is computed at
        // other coordinates; a resampled image would blur the whole rim.
        EXPECT_LE (pixelsApart (first, direct, 2), 8) << p.scale << " at " << p.origin.toString();
        EXPECT_LE (pixelsApart (again, direct, 2), 8) << p.scale << " at " << p.origin.toString();
        EXPECT_LE (pixelsApart (first, direct, 16), 0) << p.scale << " at " << p.origin.toString();
        EXPECT_EQ (cache.getRenderCount(), 1) << p.scale;
    }
}

TEST_F (DisplayWellCacheTest, TheSamePlaceReachedFromAnotherRepaintOriginIsNotRenderedAgain)
{
    // A window repaints into an image of the dirty area, whose origin moves with what else is
    // dirty: the well sits at the same place on the pixel grid and must be copied, not rendered.
    DisplayWellCache cache;
    juce::Image image (juce::Image::ARGB, 260, 110, true, juce::SoftwareImageType());
    for (int dirtyTop = 0; dirtyTop < 400; dirtyTop += 3)
    {
        const juce::Point<int> origin (-7 * dirtyTop, -dirtyTop);
        juce::LowLevelGraphicsSoftwareRenderer context (image, origin, juce::RectangleList<int> (image.getBounds() - origin));
        juce::Graphics g (context);
        g.addTransform (juce::AffineTransform::scale (1.1378927f));
        g.setOrigin ({ 133, 361 });
        cache.paint (g, well, { 0, 0, 220, 90 });
    }
    EXPECT_EQ (cache.getRenderCount(), 1);
}
} // namespace
