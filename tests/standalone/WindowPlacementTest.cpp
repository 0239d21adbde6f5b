// Where the standalone window goes on the displays there are, and at which scale: always within
// a display's usable area, the design's shape kept, back where it was put when it fits again.
#include "standalone/WindowPlacement.h"
#include "ui/DisplayScale.h"

#include <gtest/gtest.h>

#include <optional>

namespace
{
using quarlow::standalone::placeWindow;
using Area = juce::Rectangle<int>;

// The framework's own title bar and resizable borders around the editor.
const juce::BorderSize<int> titleAndBorders (30, 4, 4, 4);

TEST (WindowPlacement, TheWindowLiesInAUsableAreaAtTheLargestScaleThatFitsThere)
{
    struct Row
    {
        const char* what;
        float wanted;
        std::optional<juce::Point<int>> placedAt;
        juce::Array<Area> areas;
        Area expected;
        std::optional<float> scale; // none: smaller than wanted, the largest that fits
    };
    const Area fullHd (0, 0, 1920, 1200);
    const Row rows[] = {
        { "fits: stays where it was put", 1.0f, juce::Point (100, 50), { fullHd }, { 100, 50, 1376, 938 }, 1.0f },
        { "put nowhere yet: centred", 1.0f, std::nullopt, { fullHd }, { 272, 131, 1376, 938 }, 1.0f },
        { "150 % on 1920 x 1200: scaled down to the height", 1.5f, juce::Point (0, 0), { fullHd }, { 0, 0, 1772, 1200 }, std::nullopt },
        { "a larger scale pushes it aside", 1.5f, juce::Point (300, 200), { fullHd }, { 148, 0, 1772, 1200 }, std::nullopt },
        { "a smaller one brings it back", 1.0f, juce::Point (300, 200), { fullHd }, { 300, 200, 1376, 938 }, 1.0f },
        { "panels above and below are left free", 1.5f, std::nullopt, { Area (0, 32, 1920, 1128) }, { 128, 32, 1664, 1128 }, std::nullopt },
        { "a dock on the left is left free", 1.25f, juce::Point (0, 0), { Area (64, 0, 1856, 1200) }, { 64, 0, 1718, 1164 }, 1.25f },
        { "a larger second display above and right: moved up onto it", 1.5f, juce::Point (2000, -100),
          { Area (0, 0, 1920, 1080), Area (1920, -200, 2560, 1440) }, { 2000, -150, 2060, 1390 }, 1.5f },
        { "a smaller display on the left: fitted there, not on the main one", 1.0f, juce::Point (-1000, 100),
          { Area (0, 0, 1920, 1080), Area (-1280, 0, 1280, 1024) }, { -1280, 100, 1280, 875 }, std::nullopt },
        { "stored on a display no longer there: centred on the main one", 1.0f, juce::Point (5000, 3000),
          { fullHd, Area (1920, 0, 1280, 1024) }, { 272, 131, 1376, 938 }, 1.0f },
        { "a display too small for the smallest scale: its top-left corner", 1.0f, std::nullopt, { Area (0, 0, 1024, 600) },
          { 0, 0, 1034, 712 }, quarlow::ui::display::minScale },
        { "no display known: nothing fitted", 1.5f, juce::Point (10, 20), {}, { 10, 20, 2060, 1390 }, 1.5f },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.what);
        const auto placed = placeWindow (row.wanted, titleAndBorders, row.placedAt, row.areas);
        EXPECT_EQ (placed.bounds, row.expected);

        // The editor inside is an exact scale of the design, filling the window.
        const auto editor = quarlow::ui::display::sizeForScale (placed.scale);
        EXPECT_EQ (titleAndBorders.addedTo (Area (editor.x, editor.y)).getWidth(), placed.bounds.getWidth());
        EXPECT_EQ (titleAndBorders.addedTo (Area (editor.x, editor.y)).getHeight(), placed.bounds.getHeight());

        if (row.scale.has_value())
        {
            EXPECT_FLOAT_EQ (placed.scale, *row.scale);
            continue;
        }
        // Scaled down: it fits where it lies, and the next larger size would not.
        EXPECT_LT (placed.scale, row.wanted);
        const auto area = std::find_if (row.areas.begin(), row.areas.end(), [&] (Area a) { return a.contains (placed.bounds); });
        ASSERT_NE (area, row.areas.end()) << "wholly on one display";
        const auto larger = quarlow::ui::display::sizeForScale (placed.scale + 1.0f / quarlow::ui::display::baseWidth);
        EXPECT_FALSE (titleAndBorders.addedTo (Area (larger.x, larger.y)).getWidth() <= area->getWidth()
                      && titleAndBorders.addedTo (Area (larger.x, larger.y)).getHeight() <= area->getHeight());
    }
}
} // namespace

// The window reports, keeps and stores the position of what lies inside the window manager's
// frame; placed again from there, as every refit and launch does, it stays put, wholly on the
// display with its frame.
TEST (WindowPlacement, PlacedAgainFromWhereItWasPutInsideAFrameItStaysThere)
{
    struct Row
    {
        const char* what;
        juce::BorderSize<int> frame;
        std::optional<juce::Point<int>> placedAt;
        juce::Point<int> expected; // inside the frame, every time
    };
    const Area fullHd (0, 0, 1920, 1200);
    const Row rows[] = {
        { "no frame", {}, juce::Point (100, 50), { 100, 50 } },
        { "a title bar and thin borders", { 28, 2, 2, 2 }, juce::Point (100, 50), { 100, 50 } },
        { "put where the frame would leave the display: moved in once", { 28, 2, 2, 2 }, juce::Point (0, 0), { 2, 28 } },
        { "put nowhere yet: centred with the frame", { 28, 2, 2, 2 }, std::nullopt, { 272, 144 } },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.what);
        auto placedAt = row.placedAt;
        for (int refit = 0; refit < 4; ++refit)
        {
            const auto placed = quarlow::standalone::placeWindowInsideFrame (1.0f, titleAndBorders, row.frame, placedAt, { fullHd });
            EXPECT_EQ (placed.bounds.getPosition(), row.expected) << "refit " << refit;
            EXPECT_TRUE (fullHd.contains (row.frame.addedTo (placed.bounds))) << "refit " << refit;
            placedAt = placed.bounds.getPosition(); // what the window reports and stores
        }
    }
}
