#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include <vector>

namespace quarlow::ui::views
{
// One chip placed by the detail panel: its bounds and its text.
struct PlacedChip
{
    juce::Rectangle<int> bounds;
    juce::String text;
};

// A chip's width for its text: the chip grid's width, or more when the label needs it.
int chipWidthFor (const juce::String& text);

// Chips 24 pixels tall, each max(48, min(area width, its text's chip width)) wide, gap apart,
// left to right; one that would pass the right edge starts a new row 28 pixels lower; rows past
// the area's bottom or beyond maxRows are left out.
std::vector<PlacedChip> layoutChips (const std::vector<juce::String>& texts, juce::Rectangle<int> area, int gap, int maxRows);

// Rows the tag chips need at a width (at most two): the panel's header grows 28 pixels per row.
int tagChipRows (const std::vector<juce::String>& chips, int width);

// Height of the detail panel's header block: name row, status row, then the chip rows.
inline int detailHeaderHeight (int chipRows) { return 90 + 28 * chipRows; }

// The MODULATION depth bar: right-aligned in the 46 pixels the route text leaves free.
juce::Rectangle<int> routeDepthBarBounds (juce::Rectangle<int> row);
} // namespace quarlow::ui::views
