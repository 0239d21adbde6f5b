/*
 * Splits a row into columns by cutting widths from a shrinking remainder, so later columns narrow
 * or vanish first.
 */
#include "MacroRowColumns.h"

namespace quarlow::ui::widgets
{
MacroRowColumns layoutMacroRowColumns (juce::Rectangle<int> row)
{
    const int y = row.getY() + 8;
    const int h = juce::jmax (0, row.getHeight() - 16);
    int rest = juce::jmax (0, row.getWidth() - 32);
    int left = row.getX() + 16;
    const int right = left + rest;

    // Capping at the remainder keeps every width at zero or more.
    auto take = [&] (int width) {
        const int w = juce::jmin (width, rest);
        juce::Rectangle<int> r (left, y, w, h);
        left += w;
        rest -= w;
        return r;
    };

    MacroRowColumns c;
    c.number = take (48);
    c.badge = take (24);
    take (16);
    c.name = take (112);
    take (8);

    const int trailing = juce::jmin (48, rest);
    c.trailing = { right - trailing, y, trailing, h };
    rest -= trailing;
    rest -= juce::jmin (8, rest);

    // A 704 px row leaves 408 here, so each is 104 and the fourth target gets the last 84.
    const int each = juce::jmax (104, (rest - 12) / 4);
    c.target1 = take (each);
    take (4);
    c.target2 = take (each);
    take (4);
    c.target3 = take (each);
    take (4);
    c.target4 = take (each);
    return c;
}
} // namespace quarlow::ui::widgets
