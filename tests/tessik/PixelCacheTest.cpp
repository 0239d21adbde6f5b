#include "UiTestSupport.h"
#include "tessik/theme/PixelCache.h"

#include <gtest/gtest.h>

namespace
{
using quarlow::test::largestChannelDifference;
using tessik::theme::PixelCache;

// A card like the ones cached: a shaded rounded fill, a rim and a translucent band, on rows that
// are partly transparent (the rounded ends) and partly covered.
void paintCard (juce::Graphics& g, juce::Colour base)
{
    const juce::Rectangle<float> card (0.0f, 0.0f, 61.0f, 37.0f);
    g.setColour (base);
    g.fillRoundedRectangle (card, 7.0f);
    juce::ColourGradient shade (base.brighter (0.3f), 10.0f, 0.0f, base.darker (0.4f), 50.0f, 37.0f, false);
    g.setGradientFill (shade);
    g.fillRoundedRectangle (card, 7.0f);
    g.setColour (juce::Colours::white.withAlpha (0.4f));
    g.drawRoundedRectangle (card, 7.0f, 1.0f);
    g.setColour (juce::Colours::black.withAlpha (0.3f));
    g.fillRect (card.withHeight (4.0f).translated (0.0f, 15.0f));
}

PixelCache::Key keyOf (juce::Colour base)
{
    PixelCache::Key key;
    key.add (base);
    return key;
}

// The card painted at a place and scale over a background, through the cache or directly; the
// rim reaches half a pixel past the card, where the clip stops it.
juce::Image painted (PixelCache* cache, juce::AffineTransform placement, juce::Colour base = juce::Colour (0xff3a4450),
                     juce::Rectangle<int> clip = { 0, 0, 140, 100 })
{
    return quarlow::test::paintImage (140, 100, [&] (juce::Graphics& g) {
        g.fillAll (juce::Colour (0xff101418));
        g.reduceClipRegion (clip);
        g.addTransform (placement);
        g.reduceClipRegion (0, 0, 61, 37); // as a component's bounds clip its paint
        if (cache == nullptr)
            paintCard (g, base);
        else
            cache->paint (g, { 0.0f, 0.0f, 61.0f, 37.0f }, keyOf (base), [base] (juce::Graphics& target) { paintCard (target, base); });
    });
}

TEST (PixelCache, DrawsWhatThePainterDrawsAtEveryScaleAndPlaceOnThePixelGrid)
{
    const juce::AffineTransform placements[] = {
        juce::AffineTransform::translation (10.0f, 10.0f),
        juce::AffineTransform::scale (1.5f).translated (13.5f, 7.5f),
        juce::AffineTransform::translation (9.0f, 11.0f).scaled (1.5f),
        juce::AffineTransform::scale (0.75f).translated (5.25f, 3.75f),
        juce::AffineTransform::scale (2.0f).translated (0.3f, 0.6f),
    };
    for (const auto& placement : placements)
    {
        PixelCache cache;
        EXPECT_LE (largestChannelDifference (painted (&cache, placement), painted (nullptr, placement)), 2) << placement.mat00 << " " << placement.mat02;
        EXPECT_LE (largestChannelDifference (painted (&cache, placement), painted (nullptr, placement)), 2) << "from the kept pixels";
        EXPECT_EQ (cache.getRenderCount(), 1);
    }
}

TEST (PixelCache, RendersAgainOnlyWhenTheKeyOrThePlaceOnThePixelGridChanges)
{
    PixelCache cache;
    const auto scaled = juce::AffineTransform::scale (1.5f);
    painted (&cache, scaled.translated (10.0f, 10.0f));

    // Whole pixels further, or a clip that shows only part: the kept pixels serve.
    painted (&cache, scaled.translated (12.0f, 7.0f));
    painted (&cache, scaled.translated (10.0f, 10.0f), juce::Colour (0xff3a4450), { 30, 20, 10, 10 });
    EXPECT_EQ (cache.getRenderCount(), 1);

    struct Change
    {
        const char* what;
        juce::AffineTransform placement;
        juce::Colour base;
    };
    const Change changes[] = {
        { "colour", scaled.translated (10.0f, 10.0f), juce::Colour (0xff806040) },
        { "half a pixel", scaled.translated (10.5f, 10.0f), juce::Colour (0xff806040) },
        { "scale", juce::AffineTransform::scale (2.0f).translated (10.5f, 10.0f), juce::Colour (0xff806040) },
    };
    int renders = 1;
    for (const auto& change : changes)
    {
        const auto image = painted (&cache, change.placement, change.base);
        EXPECT_EQ (cache.getRenderCount(), ++renders) << change.what;
        EXPECT_LE (largestChannelDifference (image, painted (nullptr, change.placement, change.base)), 2) << change.what;
    }
}

TEST (PixelCache, PaintsDirectlyWhereTheDrawingIsTurned)
{
    PixelCache cache;
    const auto turned = juce::AffineTransform::rotation (0.3f).translated (40.0f, 10.0f);
    EXPECT_EQ (largestChannelDifference (painted (&cache, turned), painted (nullptr, turned)), 0);
    EXPECT_EQ (cache.getRenderCount(), 0);
}
} // namespace
