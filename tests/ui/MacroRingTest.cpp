#include "UiTestSupport.h"
#include "ui/widgets/MacroRing.h"

#include <cmath>

namespace
{
using quarlow::ui::widgets::MacroRingStyle;
using quarlow::ui::widgets::paintMacroRing;

MacroRingStyle ringStyle()
{
    MacroRingStyle s;
    s.fill = juce::Colours::blue;
    s.track = juce::Colours::green;
    s.arc = juce::Colours::red;
    s.trackAlphaWhenSet = 0.24f;
    s.inset = 4.0f;
    s.discExtra = 4.0f;
    s.trackWidth = 3.0f;
    s.arcWidth = 4.0f;
    s.threshold = 0.0001f;
    return s;
}

// The pixel on the ring (radius 46 in a 100 px square) at the given angle, 0 at the top, clockwise.
juce::Colour ringPixel (const juce::Image& image, float angle)
{
    const auto x = 50.0f + 46.0f * std::sin (angle);
    const auto y = 50.0f - 46.0f * std::cos (angle);
    return image.getPixelAt ((int) std::round (x), (int) std::round (y));
}

bool isReddish (juce::Colour c) { return c.getRed() > 200 && c.getGreen() < 60 && c.getBlue() < 60 && c.getAlpha() > 200; }

juce::Image paintRing (float value, juce::Rectangle<float> area = { 0, 0, 100, 100 })
{
    return quarlow::test::paintImage (100, 100, [&] (juce::Graphics& g) { paintMacroRing (g, area, value, ringStyle()); });
}

TEST (MacroRing, ArcFollowsTheValueFromTheRingStart)
{
    struct Case { float value; float probeAngle; bool arcThere; };
    const Case cases[] = {
        { 0.0f, -2.3f, false },    // unset: the track only, in its own colour
        { 0.0002f, -2.44f, true }, // just above the threshold: the arc starts
        { 0.5f, -1.0f, true },
        { 0.5f, 0.5f, false },     // past the value's angle
        { 1.0f, 2.3f, true },
        { 2.0f, 2.3f, true },      // clamped to the full sweep
    };
    for (const auto& c : cases)
        EXPECT_EQ (isReddish (ringPixel (paintRing (c.value), c.probeAngle)), c.arcThere) << c.value << " at " << c.probeAngle;
}

TEST (MacroRing, TrackColourDependsOnWhetherTheValueIsSet)
{
    const auto unset = ringPixel (paintRing (0.0f), 1.5f);
    EXPECT_GT (unset.getGreen(), 100);
    EXPECT_LT (unset.getRed(), 40);

    // Set: the far track takes the arc colour faintly, composited over the disc.
    const auto set = ringPixel (paintRing (0.3f), 1.5f);
    EXPECT_GT (set.getRed(), 30);
    EXPECT_LT (set.getRed(), 120);
    EXPECT_LT (set.getGreen(), 40);

    // The gap at the bottom is not stroked: only the disc shows there.
    const auto gap = paintRing (1.0f).getPixelAt (50, 50 + 46);
    EXPECT_FALSE (isReddish (gap));
}

TEST (MacroRing, DiscCentredAndNothingWithoutRoom)
{
    const auto image = paintRing (0.0f, { 20, 30, 40, 60 }); // ring radius 16 centred at (40, 60)
    EXPECT_EQ (image.getPixelAt (40, 60), juce::Colours::blue);
    EXPECT_EQ (image.getPixelAt (40, 60 + 16).getAlpha(), 255); // the disc reaches 2 px beyond the ring's centre line
    EXPECT_EQ (image.getPixelAt (40, 35).getAlpha(), 0);

    const auto none = paintRing (1.0f, { 0, 0, 8, 40 });
    EXPECT_TRUE (quarlow::test::imagesEqual (none, quarlow::test::paintImage (100, 100, [] (juce::Graphics&) {})));
}
} // namespace
