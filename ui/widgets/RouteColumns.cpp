/*
 * Cuts a row into columns by taking widths from both ends of one shared remainder, which leaves
 * the middle for the depth.
 */
#include "RouteColumns.h"

namespace quarlow::ui::widgets
{
RouteColumns layoutRouteColumns (juce::Rectangle<int> row)
{
    const int h = juce::jmax (0, row.getHeight());
    const int y = row.getY();
    int rest = juce::jmax (0, row.getWidth() - 32);
    int left = row.getX() + 16;
    int right = left + rest;

    // Each cut is limited to what is left, so in a narrow row the columns taken last shrink to
    // zero first.
    auto takeLeft = [&] (int width) {
        const int w = juce::jmin (width, rest);
        juce::Rectangle<int> r (left, y, w, h);
        left += w;
        rest -= w;
        return r;
    };
    auto takeRight = [&] (int width) {
        const int w = juce::jmin (width, rest);
        right -= w;
        rest -= w;
        return juce::Rectangle<int> (right, y, w, h);
    };

    RouteColumns c;
    c.slot = takeLeft (48);
    takeLeft (8);
    c.source = takeLeft (104);
    takeLeft (8);
    c.destination = takeLeft (160);
    takeLeft (8);
    c.clear = takeRight (48);
    takeRight (8);
    c.curve = takeRight (96);
    takeRight (8);
    c.mode = takeRight (160);
    takeRight (8);
    // Fixed parts add up to 704 px: a 1000 px row gets a depth column of 296.
    c.depth = { left, y, juce::jmax (0, rest - 8), h };
    return c;
}
} // namespace quarlow::ui::widgets
