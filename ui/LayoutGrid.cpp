/*
 * Paints a translucent grid over a fixed page area, and separately reads on/off switches from the
 * environment. Painting runs from back to front: the ground, then each cell's quarter boxes under
 * its own outline, and last the frame round the whole area.
 */
#include "LayoutGrid.h"

#include "TypeScale.h"

#include <cstdlib>

namespace quarlow::ui
{
namespace
{
const juce::Colour gridFill { 0xffffd5b1 };
const juce::Colour halfCellOutline { 0xfff552b5 };
const juce::Colour cellOutline { 0xff7cd8ff };
const juce::Colour gridLabel { 0xfff2f4e8 };
const juce::Rectangle<int> pageArea { 16, 64, 1336, 776 };
constexpr int columns = 12;
constexpr int rows = 7;
// A 104-pixel cell plus an 8-pixel gap. Twelve columns take 12 * 112 - 8 = 1336 pixels and seven
// rows 7 * 112 - 8 = 776, exactly the page area, so these numbers must change together.
constexpr int pitch = 112;
} // namespace

bool envFlag (const char* variableName)
{
    const char* raw = std::getenv (variableName);
    if (raw == nullptr)
        return false;
    const auto value = juce::String::fromUTF8 (raw).trim();
    return value == "1" || value.equalsIgnoreCase ("true") || value.equalsIgnoreCase ("yes")
           || value.equalsIgnoreCase ("on");
}

void paintLayoutGrid (juce::Graphics& g)
{
    g.setColour (gridFill.withAlpha (0.12f));
    g.fillRect (pageArea);

    for (int row = 0; row < rows; ++row)
    {
        for (int column = 0; column < columns; ++column)
        {
            const int x = pageArea.getX() + pitch * column;
            const int y = pageArea.getY() + pitch * row;

            g.setColour (halfCellOutline.withAlpha (0.36f));
            // Two 48-pixel boxes with an 8-pixel gap fill the 104-pixel cell, so the second starts
            // at 48 + 8 = 56.
            for (auto [dx, dy] : { std::pair { 0, 0 }, { 56, 0 }, { 0, 56 }, { 56, 56 } })
                g.drawRect (x + dx, y + dy, 48, 48, 1);

            g.setColour (cellOutline.withAlpha (0.54f));
            g.drawRect (x, y, 104, 104, 2);

            if (row == 0)
                type::drawText (g, type::style::detail, juce::String (column + 1), { x, y, 104, 24 }, gridLabel.withAlpha (0.72f),
                                juce::Justification::centred);
        }
    }

    g.setColour (cellOutline.withAlpha (0.7f));
    g.drawRect (pageArea, 2);
}
} // namespace quarlow::ui
