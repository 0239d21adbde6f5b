#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace quarlow::ui::widgets
{
struct HeaderRects
{
    juce::Rectangle<int> title, dropdown;
};

// A card's header row (8 px down, 24 px high, sideInset in from the card's 20 px margin) split
// into the title and a dropdown at its right end, leaving headerReserve free at the far right.
// The dropdown is as wide as its ideal width (at least minDropdownWidth) but leaves the title
// minTitleWidth; it sits 4 px lower than the row, 8 px after the title. Empty bounds give nothing.
HeaderRects layoutHeaderWithDropdown (juce::Rectangle<int> bounds, int dropdownIdealWidth, int headerReserve, int minTitleWidth,
                                      int minDropdownWidth, int sideInset);

// Splits the area into count equal cells with gaps between them (the last takes what is left)
// and centres each component in its cell at no more than maxWidth by maxHeight.
void layoutCellsCentred (juce::Rectangle<int> area, int count, int gap, const std::vector<juce::Component*>& components,
                         int maxWidth, int maxHeight);

struct CardHeaderRects
{
    juce::Rectangle<int> content, bottomRow;
};

// The header of a card with a title, an optional dropdown and an optional power toggle at the
// right end; returns the content below the 48 px header (and, when asked, a bottom row of it).
// Inset mode 0 keeps 16 px at the sides, 2 none, any other 8.
CardHeaderRects layoutCardHeader (juce::Rectangle<int> bounds, juce::Component* title, juce::Component* dropdown,
                                  juce::Component* powerToggle, int bottomRowHeight, int insetMode, int dropdownWidth,
                                  int dropdownIdealWidth);
} // namespace quarlow::ui::widgets
