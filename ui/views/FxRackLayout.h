#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

namespace quarlow::ui::widgets
{
struct FxRackRects
{
    juce::Rectangle<int> label;
    std::vector<juce::Rectangle<int>> cards;
};

// A rack of w by h: the title band 16 px in from each side, the cards below it side by side,
// 16 px apart, the last taking what the integer widths leave. No cards: the label only.
FxRackRects layoutFxRack (juce::Rectangle<int> bounds, int cardCount);
} // namespace quarlow::ui::widgets
