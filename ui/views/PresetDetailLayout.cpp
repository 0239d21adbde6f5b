/*
 * Wraps text chips into rows and gives the sizes the detail panel needs around them. tagChipRows
 * runs layoutChips on a trial area, so for the same width and gap the counted rows match the
 * painted ones.
 */
#include "PresetDetailLayout.h"

#include "tessik/type/ChipWidth.h"
#include "ui/TypeScale.h"

#include <cmath>

namespace quarlow::ui::views
{
int chipWidthFor (const juce::String& text)
{
    // The chip grid's width, widened when the label's own style needs more than the grid gives.
    const int labelWidth = static_cast<int> (std::ceil (type::font (type::style::bodySmall).getStringWidthFloat (text))) + 16 + 2;
    return juce::jmax (48, tessik::type::chipTextWidth (text), labelWidth);
}

std::vector<PlacedChip> layoutChips (const std::vector<juce::String>& texts, juce::Rectangle<int> area, int gap, int maxRows)
{
    std::vector<PlacedChip> placed;
    int x = area.getX(), y = area.getY(), row = 0;
    for (const auto& text : texts)
    {
        // The 48 minimum wins over the area's width: in a 30 pixel area a chip is still 48 wide.
        const int width = juce::jmax (48, juce::jmin (area.getWidth(), chipWidthFor (text)));
        // A chip already at the left edge never wraps, so an overlong one cannot leave an empty
        // row.
        if (x > area.getX() && x + width > area.getRight())
        {
            x = area.getX();
            y += 28;
            ++row;
        }
        if (row >= maxRows || y + 24 > area.getBottom())
            break;
        placed.push_back ({ { x, y, width, 24 }, text });
        x += width + gap;
    }
    return placed;
}

int tagChipRows (const std::vector<juce::String>& chips, int width)
{
    if (chips.empty())
        return 0;
    // 56 pixels hold both rows: the second spans 28 to 52, and 28 / 28 + 1 = 2.
    const auto placed = layoutChips (chips, { 0, 0, width, 28 * 2 }, 4, 2);
    return placed.empty() ? 0 : placed.back().bounds.getY() / 28 + 1;
}

juce::Rectangle<int> routeDepthBarBounds (juce::Rectangle<int> row)
{
    const int width = juce::jmin (42, row.getWidth());
    return { row.getRight() - width, row.getCentreY() - 3, width, 6 };
}
} // namespace quarlow::ui::views
