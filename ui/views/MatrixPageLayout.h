#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>

namespace quarlow::ui::widgets
{
// Where the Matrix page puts its parts: the page header, the band of column headings, the eight
// rows in one column across the page, and the inspector (or the empty state) below them.
struct MatrixPageLayout
{
    juce::Rectangle<int> header, headings;
    std::array<juce::Rectangle<int>, 8> rows;
    juce::Rectangle<int> inspector;
};

MatrixPageLayout layoutMatrixPage (juce::Rectangle<int> page);
} // namespace quarlow::ui::widgets
