/*
 * Works out where a card's title, dropdown, power toggle, content and rows of cells go, in whole
 * pixels. The title and dropdown share one header row, and the toggle is placed from the same row,
 * in the strip kept free for it. Sizes are clamped at each step, so a card too small for its parts
 * gets narrow or empty rectangles rather than negative ones.
 */
#include "CardHeaderLayout.h"

namespace quarlow::ui::widgets
{
namespace
{
// The header row: 8 px from the top, at most 24 px high, widened or narrowed from the 20 px margin by the side inset.
juce::Rectangle<int> headerRow (juce::Rectangle<int> bounds, int sideInset)
{
    const int top = juce::jmin (bounds.getHeight(), 8);
    const int height = juce::jmax (0, juce::jmin (bounds.getHeight() - top, 24));
    // From 40 px up this is the width less both insets: 200 wide with inset 16 gives 160 + 2 * 4 =
    // 168.
    const int width = juce::jmax (0, juce::jmax (bounds.getWidth() - 40, 0) + 2 * (20 - sideInset));
    return { bounds.getX() + sideInset, bounds.getY() + top, width, height };
}
} // namespace

HeaderRects layoutHeaderWithDropdown (juce::Rectangle<int> bounds, int idealWidth, int reserve, int minTitleWidth, int minDropdownWidth,
                                      int sideInset)
{
    if (bounds.isEmpty())
        return {};
    auto row = headerRow (bounds, juce::jmax (0, sideInset));
    if (reserve >= 1)
        row.removeFromRight (juce::jmin (reserve, row.getWidth()));

    HeaderRects result;
    if (idealWidth > 0)
    {
        // The title's minimum wins over the dropdown's. With bounds 300 wide, inset 16 and reserve
        // 40 the row is 228, so at most 164 is on offer; an ideal of 90 is raised to 104, and
        // after the 8 px gap the title gets 116.
        const int width = juce::jmin (juce::jmax (row.getWidth() - minTitleWidth, 0), juce::jmax (idealWidth, minDropdownWidth));
        if (width > 0)
        {
            const auto slot = row.removeFromRight (juce::jmin (width, row.getWidth()));
            result.dropdown = slot.translated (0, 4);
            row.removeFromRight (juce::jmin (8, row.getWidth()));
        }
    }
    result.title = row;
    return result;
}

void layoutCellsCentred (juce::Rectangle<int> area, int count, int gap, const std::vector<juce::Component*>& components, int maxWidth,
                         int maxHeight)
{
    if (count <= 0)
        return;
    // 244 px with three cells and gaps of 32 gives (244 - 64) / 3 = 60; pixels lost to the
    // division go to the last cell.
    const int cellWidth = juce::jmax (0, (area.getWidth() - gap * (count - 1)) / count);
    for (int i = 0; i < count; ++i)
    {
        const auto cell = i == count - 1 ? area : area.removeFromLeft (juce::jmin (cellWidth, area.getWidth()));
        if (i < count - 1)
            area.removeFromLeft (juce::jmin (gap, area.getWidth()));
        // A null entry or a list shorter than count leaves its cell blank without shifting the
        // others.
        auto* component = i < (int) components.size() ? components[(size_t) i] : nullptr;
        if (component == nullptr || cell.isEmpty())
            continue;
        component->setBounds (cell.withSizeKeepingCentre (juce::jmin (maxWidth, cell.getWidth()), juce::jmin (maxHeight, cell.getHeight())));
    }
}

CardHeaderRects layoutCardHeader (juce::Rectangle<int> bounds, juce::Component* title, juce::Component* dropdown, juce::Component* powerToggle,
                                  int bottomRowHeight, int insetMode, int dropdownWidth, int dropdownIdealWidth)
{
    const int side = insetMode == 0 ? 16 : insetMode == 2 ? 0 : 8;
    const int width = dropdownWidth > 0 ? dropdownWidth : dropdownIdealWidth;
    // The 40 px reserve holds the 24 px toggle placed below and 16 px of space before it.
    const auto header = layoutHeaderWithDropdown (bounds, dropdown != nullptr ? width : 0, powerToggle != nullptr ? 40 : 0, 64, 104, side);
    if (title != nullptr)
        title->setBounds (header.title);
    if (dropdown != nullptr && ! header.dropdown.isEmpty())
        dropdown->setBounds (header.dropdown);

    if (powerToggle != nullptr)
    {
        const auto row = headerRow (bounds, side);
        const int top = juce::jmin (bounds.getHeight(), 8);
        const int rowHeight = juce::jmin (bounds.getHeight() - top, 24);
        // A row narrower than the toggle centres it, letting it overhang equally on both sides.
        const int x = row.getWidth() < 24 ? row.getCentreX() - 12 : row.getRight() - 24;
        // The extra 4 px matches the drop that the dropdown gets, so the two line up.
        powerToggle->setBounds (x, bounds.getY() + top + (rowHeight - 24) / 2 + 4, 24, 24);
    }

    CardHeaderRects result;
    auto content = bounds.withTop (bounds.getY() + juce::jmin (bounds.getHeight(), 48));
    content.removeFromLeft (juce::jmin (side, content.getWidth()));
    content.removeFromRight (juce::jmin (side, content.getWidth()));
    if (bounds.getHeight() > side)
        content.removeFromBottom (juce::jmin (side, content.getHeight()));
    // A bottom row that would use up all the content is not split off, and its rectangle stays
    // empty.
    if (bottomRowHeight > 0 && bottomRowHeight < content.getHeight())
    {
        result.bottomRow = content.removeFromBottom (bottomRowHeight);
        content.removeFromBottom (juce::jmin (8, content.getHeight()));
    }
    result.content = content;
    return result;
}
} // namespace quarlow::ui::widgets
