/*
 * Tests icon recolouring, placement and lazy creation with a drawable built from inline SVG.
 * Placement is checked through the bounding box of the painted ink, which works because the test
 * icon fills its whole view box. The icon set is driven with counting factories, so the tests see
 * how often an icon is really built, including when several threads ask for it at the same moment.
 */
#include "UiTestSupport.h"
#include "tessik/svg_icon/IconSet.h"

#include <atomic>
#include <thread>

namespace
{
using namespace tessik::svg_icon;
using quarlow::test::inkBounds;
using quarlow::test::paintImage;

// A full white square with a black dot: white is the ink that gets recoloured.
std::unique_ptr<juce::Drawable> squareIcon()
{
    // The text must stay well-formed XML, because parseXML returns null on an error and the result
    // is dereferenced below. With a 16 by 16 view box, one SVG unit is one pixel when drawn at 16
    // pixels.
    const auto svg = juce::parseXML (R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 16 16">
        <rect x="0" y="0" width="16" height="16" fill="#ffffff"/>
        <rect x="7" y="7" width="2" height="2" fill="#000000"/></svg>)");
    return juce::Drawable::createFromSVG (*svg);
}

TEST (Icons, RecolouredCopyReplacesWhiteInkAndLeavesTheOriginal)
{
    const auto icon = squareIcon();
    ASSERT_NE (icon, nullptr);
    const auto red = recolouredCopy (icon.get(), juce::Colours::red);
    ASSERT_NE (red, nullptr);
    // A null source gives a null copy, so callers can pass on an icon that failed to load.
    EXPECT_EQ (recolouredCopy (nullptr, juce::Colours::red), nullptr);

    // Pixel (2, 2) lies in the white square and must change, while (7, 7) lies in the black dot
    // and must keep its colour.
    const auto image = paintImage (16, 16, [&] (juce::Graphics& g) { red->drawAt (g, 0, 0, 1.0f); });
    EXPECT_EQ (image.getPixelAt (2, 2), juce::Colours::red);
    EXPECT_EQ (image.getPixelAt (7, 7), juce::Colours::black);

    // Painted after the copy was made, so a recolouring that touched shared state would show up
    // here.
    const auto original = paintImage (16, 16, [&] (juce::Graphics& g) { icon->drawAt (g, 0, 0, 1.0f); });
    EXPECT_EQ (original.getPixelAt (2, 2), juce::Colours::white);
}

TEST (Icons, CenteredPainterDrawsTheIconSizeCentredInAnyArea)
{
    const auto icon = squareIcon();
    const auto painter = centeredPainter (icon.get(), 16);

    // The slack of 24 - 16 = 8 is split evenly, which puts the ink at 4 on both axes.
    const auto square = paintImage (24, 24, [&] (juce::Graphics& g) { painter (g, { 0, 0, 24, 24 }, juce::Colours::red); });
    EXPECT_EQ (inkBounds (square), juce::Rectangle<int> (4, 4, 16, 16));

    // A wide area keeps the icon: each axis is padded by its own slack.
    const auto wide = paintImage (40, 24, [&] (juce::Graphics& g) { painter (g, { 0, 0, 40, 24 }, juce::Colours::red); });
    EXPECT_EQ (inkBounds (wide), juce::Rectangle<int> (12, 4, 16, 16));

    // With an area smaller than the icon size the padding stops at 0 instead of going negative,
    // and the ink fills the 12 by 12 area.
    const auto small = paintImage (12, 12, [&] (juce::Graphics& g) { painter (g, { 0, 0, 12, 12 }, juce::Colours::red); });
    EXPECT_EQ (inkBounds (small), juce::Rectangle<int> (0, 0, 12, 12));

    const auto inset = paintImage (24, 24, [&] (juce::Graphics& g) { paintIcon (g, icon.get(), { 0, 0, 24, 24 }, juce::Colours::red, 6.0f); });
    EXPECT_EQ (inkBounds (inset), juce::Rectangle<int> (6, 6, 12, 12));
    // A padding of 13 on both sides needs 26 of the 24 pixels, so nothing is left to paint in.
    EXPECT_TRUE (quarlow::test::isBlank (paintImage (24, 24, [&] (juce::Graphics& g)
                                                     { paintIcon (g, icon.get(), { 0, 0, 24, 24 }, juce::Colours::red, 13.0f); })));
}

TEST (Icons, IconSetCreatesEachIconOnceAndOnlyForValidIndices)
{
    std::atomic<int> calls { 0 };
    IconSet set (3, [&] (int index) -> std::unique_ptr<juce::Drawable>
                 {
                     ++calls;
                     return index == 1 ? nullptr : squareIcon();
                 });

    // Valid indices run from 0 to 2. The call count of 0 shows that a bad index is rejected before
    // the factory is asked.
    EXPECT_EQ (set.get (-1), nullptr);
    EXPECT_EQ (set.get (3), nullptr);
    EXPECT_EQ (calls.load(), 0);

    const auto* first = set.get (0);
    EXPECT_NE (first, nullptr);
    EXPECT_EQ (set.get (0), first);
    EXPECT_EQ (set.get (1), nullptr); // a failed icon stays null, without a second attempt
    EXPECT_EQ (set.get (1), nullptr);
    // One call for index 0 and one for index 1, although both were requested twice.
    EXPECT_EQ (calls.load(), 2);

    // The painter of a failed icon is empty and converts to false, so a caller can test it before
    // painting.
    EXPECT_FALSE (static_cast<bool> (set.painter (1, 16)));
    EXPECT_TRUE (static_cast<bool> (set.painter (2, 16)));

    // A set without a factory yields null icons rather than calling an empty function.
    IconSet empty (2, nullptr);
    EXPECT_EQ (empty.get (0), nullptr);
}

TEST (Icons, ConcurrentFirstRequestsCallTheFactoryOnce)
{
    // The race exists only on the first request to a set, so a new set is built in every round.
    for (int round = 0; round < 20; ++round)
    {
        std::atomic<int> calls { 0 };
        IconSet set (1, [&] (int) -> std::unique_ptr<juce::Drawable>
                     {
                         ++calls;
                         // Keeps the first call busy long enough for the other threads to arrive
                         // while the icon is still being made.
                         std::this_thread::sleep_for (std::chrono::milliseconds (2));
                         return std::make_unique<juce::DrawablePath>();
                     });

        std::atomic<bool> go { false };
        const juce::Drawable* seen[4] {};
        std::vector<std::thread> threads;
        // The index is captured by value because the loop changes it while the threads run. Every
        // thread writes its own slot, and the slots are read after the joins, so they need no
        // lock.
        for (int t = 0; t < 4; ++t)
            threads.emplace_back ([&, t]
                                  {
                                      while (! go.load())
                                          std::this_thread::yield();
                                      seen[t] = set.get (0);
                                  });
        go = true;
        for (auto& thread : threads)
            thread.join();

        EXPECT_EQ (calls.load(), 1);
        // A thread that returned null without waiting for the icon would differ from the others
        // here.
        for (auto* drawable : seen)
            EXPECT_EQ (drawable, seen[0]);
    }
}
} // namespace
