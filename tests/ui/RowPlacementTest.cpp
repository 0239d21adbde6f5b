/*
 * Checks how RowPlacement cuts slices off a rectangle one after another. The row works on the
 * caller's own area, so the tests read what is left from the variable they passed in. place()
 * gives the slice to a component and returns the row for chaining, while take() returns the slice
 * itself.
 */
#include "ui/views/RowPlacement.h"

#include <gtest/gtest.h>

using quarlow::ui::widgets::RowPlacement;

TEST (RowPlacement, ChainsPlacementsWithGapsOnlyBetweenThem)
{
    juce::Rectangle<int> area { 10, 20, 300, 48 };
    juce::Component a, b, c;
    RowPlacement row { area, 8 };
    // The only gap comes out just before c: 10 + 100 + 8 = 118, and 118 + 104 = 222 leaves 310 -
    // 222 = 88 pixels.
    row.place (a, 100).place (b, 0).place (c, 104);

    EXPECT_EQ (a.getBounds(), juce::Rectangle<int> (10, 20, 100, 48));
    EXPECT_TRUE (b.getBounds().isEmpty()) << "a width of 0 places nothing and takes no gap";
    EXPECT_EQ (c.getBounds(), juce::Rectangle<int> (118, 20, 104, 48));
    EXPECT_EQ (area, juce::Rectangle<int> (222, 20, 88, 48));
}

TEST (RowPlacement, ClampsToWhatIsLeftAndSkipsAGapThatWouldTakeIt)
{
    struct Case { int freeWidth; int first; int second; int expectedSecondX; int expectedSecondWidth; };
    const Case cases[] {
        { 100, 90, 50, 98, 2 },  // gap fits, the rest is clamped
        { 100, 96, 50, 96, 4 },  // gap 8 not below the 4 px left: no gap taken
        { 100, 100, 50, 100, 0 } // nothing left
    };
    for (const auto& c : cases)
    {
        juce::Rectangle<int> area { 0, 0, c.freeWidth, 10 };
        RowPlacement row { area, 8 };
        row.take (c.first);
        const auto second = row.take (c.second);
        EXPECT_EQ (second.getX(), c.expectedSecondX) << c.first;
        EXPECT_EQ (second.getWidth(), c.expectedSecondWidth) << c.first;
    }
}

TEST (RowPlacement, FromRightTakesFromTheRightEdge)
{
    juce::Rectangle<int> area { 0, 0, 272, 40 };
    RowPlacement row { area, 8, true };
    EXPECT_EQ (row.take (104), juce::Rectangle<int> (168, 0, 104, 40));
    // The gap goes first, then the width: 168 - 8 - 48 = 112.
    EXPECT_EQ (row.take (48), juce::Rectangle<int> (112, 0, 48, 40));
    EXPECT_EQ (row.lastPlaced(), juce::Rectangle<int> (112, 0, 48, 40));
    EXPECT_EQ (area.getRight(), 112) << "the gap is taken before the next placement, not after the last";
}
