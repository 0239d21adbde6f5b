#pragma once

#include <juce_graphics/juce_graphics.h>

namespace quarlow::ui::widgets
{
// The columns of one matrix row, shared by the rows and the headings above them.
struct RouteColumns
{
    juce::Rectangle<int> slot, source, destination, depth, mode, curve, clear;
};

// Fixed columns from both ends of the row (16 px side margins); the depth column takes the
// width between the destination and the mode, less 8. No column is ever negative.
RouteColumns layoutRouteColumns (juce::Rectangle<int> row);
} // namespace quarlow::ui::widgets
