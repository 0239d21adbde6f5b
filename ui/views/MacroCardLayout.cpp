/*
 * Splits a macro card into a top strip for name and dice, a value column on the left and a stack
 * of target rows on the right, then splits each row into name, bar and value. It is pure geometry
 * without state, and sizes are clamped so that a small card yields empty rather than negative
 * rectangles.
 */
#include "MacroCardLayout.h"

namespace quarlow::ui::widgets
{
MacroCardLayout layoutMacroCard (juce::Rectangle<int> card, int assignedTargets)
{
    MacroCardLayout l;
    const int x = card.getX() + 16, y = card.getY() + 16;
    const int w = juce::jmax (0, card.getWidth() - 32), h = juce::jmax (0, card.getHeight() - 32);
    l.inner = { x, y, w, h };

    l.dice = { x + w - juce::jmin (24, w), y, juce::jmin (24, w), juce::jmin (24, h) };
    l.name = { x + 24, y, juce::jmax (0, w - 48), juce::jmin (24, h) };

    const int strip = juce::jmin (28, h);
    // Two fifths of the width, held between 112 and 160: a width of 300 gives 120, and 500 gives
    // 160. Below 112 the column takes everything and no target area is left.
    const int c = w < 112 ? w : juce::jmin (w, juce::jlimit (112, 160, 2 * w / 5));
    l.valueColumn = { x, y + strip, c, h - strip };
    const int side = juce::jmin (l.valueColumn.getWidth(), l.valueColumn.getHeight(), 124);
    l.valueArea = l.valueColumn.isEmpty() ? l.valueColumn : l.valueColumn.withSizeKeepingCentre (side, side);

    if (w >= c + 16)
        l.targetArea = { x + c + 16, y + strip, w - c - 16, h - strip };
    else
        l.targetArea = { x + c + 16, y + strip, 0, h - strip };

    const int n = juce::jmax (1, juce::jmin (assignedTargets, 4));
    if (l.targetArea.isEmpty())
    {
        l.targetRows.assign ((size_t) n, l.targetArea);
        return l;
    }
    // Rows are 24 px high and 28 px apart, so four need 108 px and are centred. In a 60 px area
    // they are clipped to heights of 24, 24, 4 and 0.
    const int stack = juce::jlimit (0, l.targetArea.getHeight(), n * 28 - 4);
    const int top = l.targetArea.getY() + (l.targetArea.getHeight() - stack) / 2;
    for (int i = 0; i < n; ++i)
    {
        const int offset = juce::jmin (i * 28, stack);
        l.targetRows.push_back ({ l.targetArea.getX(), top + offset, l.targetArea.getWidth(), juce::jmax (0, juce::jmin (24, stack - i * 28)) });
    }
    return l;
}

MacroTargetRowParts layoutMacroTargetRow (juce::Rectangle<int> row)
{
    MacroTargetRowParts p;
    // 40 px hold "-100%"; the name takes what is left, as destination names are long.
    p.value = row.removeFromRight (juce::jmin (40, row.getWidth()));
    p.bar = row.removeFromRight (juce::jmin (40, row.getWidth()));
    p.name = row;
    return p;
}
} // namespace quarlow::ui::widgets
