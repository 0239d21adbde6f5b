/*
 * Checks the path buildCurvePath makes from a rectangle, an array of values and a value range.
 * Each test feeds it fixed inputs, then either asks whether the path is empty or reads its points
 * back through pointsOf and compares them with positions worked out by hand.
 */
#include "ui/widgets/CurvePath.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
using quarlow::ui::widgets::buildCurvePath;

// Takes x1 and y1 of each path element, which is the end point of a move or a line; for a curve
// segment it would be a control point.
std::vector<juce::Point<float>> pointsOf (const juce::Path& path)
{
    std::vector<juce::Point<float>> points;
    for (juce::Path::Iterator it (path); it.next();)
        points.emplace_back (it.x1, it.y1);
    return points;
}

TEST (CurvePath, DegenerateInputsGiveAnEmptyPath)
{
    const float two[] = { -1.0f, 1.0f };
    const float one[] = { 0.5f };
    struct Case { juce::Rectangle<float> area; const float* values; int count; float lo, hi; };
    const Case cases[] = {
        { { 0, 0, 0, 100 }, two, 2, -1, 1 },      // no width
        { { 0, 0, 100, -1 }, two, 2, -1, 1 },     // negative height
        { { 0, 0, 100, 100 }, one, 1, -1, 1 },    // one value
        { { 0, 0, 100, 100 }, two, 0, -1, 1 },    // no values
        { { 0, 0, 100, 100 }, nullptr, 2, -1, 1 },
        { { 0, 0, 100, 100 }, two, 2, 1, 1 },     // empty range
        { { 0, 0, 100, 100 }, two, 2, 1, -1 },    // inverted range
    };
    for (const auto& c : cases)
        EXPECT_TRUE (buildCurvePath (c.area, c.values, c.count, c.lo, c.hi).isEmpty());
}

TEST (CurvePath, PointsSpreadAcrossTheAreaAndAFullScaleWaveSpans85PercentAroundTheMiddle)
{
    const float wave[] = { -1.0f, 1.0f };
    const auto limit = 1.0f / 0.85f;
    // -1 lies 0.075 of the way up the range of about -1.176 to 1.176, so y is 100 * (1 - 0.075) =
    // 92.5; 1 mirrors it at 7.5.
    const auto points = pointsOf (buildCurvePath ({ 0, 0, 100, 100 }, wave, 2, -limit, limit));
    ASSERT_EQ (points.size(), 2u);
    EXPECT_FLOAT_EQ (points[0].x, 0.0f);
    EXPECT_NEAR (points[0].y, 92.5f, 1.0e-4f);
    EXPECT_FLOAT_EQ (points[1].x, 100.0f);
    EXPECT_NEAR (points[1].y, 7.5f, 1.0e-4f);

    // Offsets, even spacing and clamping of values outside the range.
    const float values[] = { 5.0f, 0.0f, -5.0f };
    // 5 clamps to the top edge at y 20 and -5 to the bottom at 20 + 60 = 80; x advances by 40 / 2
    // = 20.
    const auto clamped = pointsOf (buildCurvePath ({ 10, 20, 40, 60 }, values, 3, -1.0f, 1.0f));
    ASSERT_EQ (clamped.size(), 3u);
    EXPECT_EQ (clamped[0], juce::Point<float> (10.0f, 20.0f));
    EXPECT_EQ (clamped[1], juce::Point<float> (30.0f, 50.0f));
    EXPECT_EQ (clamped[2], juce::Point<float> (50.0f, 80.0f));
}
} // namespace
