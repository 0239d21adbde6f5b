#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

namespace quarlow::ui::primitives
{
struct PageHeaderRects
{
    std::vector<juce::Rectangle<int>> actions; // one per width given, left to right
    juce::Rectangle<int> title, subtitle, caption; // empty when the text is empty
};

// A header strip of w by h: the actions (widths of the live ones, 8 px apart) at the right end of
// the area 4 px in from the left, at most 48 px tall and centred; the texts to their left, ending
// 8 px before the actions: caption right-most (160, or its text's width and 16 px when wider), subtitle next
// (up to 272), title the rest. captionTextWidth is the caption's ink width; 0 when unknown.
PageHeaderRects layoutPageHeader (int w, int h, const std::vector<int>& actionWidths, bool hasSubtitle, bool hasCaption,
                                  int captionTextWidth = 0);
} // namespace quarlow::ui::primitives
