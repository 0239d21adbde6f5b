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
} // namespace
