#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

namespace quarlow::ui
{
// Items placed from the strip's left edge, each min(its width, what remains) wide and followed by
// min(gap, what remains): a strip too narrow starves the right-most items down to nothing.
std::vector<juce::Rectangle<int>> packLeft (juce::Rectangle<int> strip, const std::vector<int>& widths, int gap);
} // namespace quarlow::ui
