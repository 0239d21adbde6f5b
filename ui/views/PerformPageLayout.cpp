/*
 * Computes the Perform page's bounds for its two modes, which share the header and control strip
 * and differ below them. Normal mode divides the remaining height between the scope and the cards;
 * edit mode drops the scope and stacks fixed heights so the inspector has room. The same two
 * helpers place the macro heading row and the cards in both modes. Parts a mode does not place
 * keep their default empty rectangle.
 */
#include "PerformPageLayout.h"
#include "ui/RectangleSlicing.h"

#include "PageHeader.h"
#include "PerformControlsLayout.h"

namespace quarlow::ui::widgets
{
namespace
{
using quarlow::ui::layout::takeTop;
constexpr int gapAfterStrip = 16;
constexpr int minimumScopeHeight = 104;
constexpr int scopeGap = 16;
constexpr int headingRowHeight = 48;
constexpr int headingGap = 8;
// Edit mode has to fit the inspector under the cards, so the cards give up some height.
constexpr int editCardsHeight = 140;
constexpr int editCardsGap = 16;
constexpr int whatLabelHeight = 24;
constexpr int whatLabelGap = 8;
constexpr int inspectorHeight = 300;

void layoutHeadingRow (PerformPageLayout& layout, juce::Rectangle<int> row)
{
    const int side = juce::jmin (48, row.getWidth());
    const int height = juce::jmin (48, row.getHeight());
    // Centres the two square buttons vertically in a row taller than they are.
    const int top = row.getY() + (row.getHeight() - height) / 2;
    layout.amount = { row.getRight() - side, top, side, height };
    // Built leftwards from the amount button, then clipped to the row. In a row 60 px wide
    // starting at 0, amount spans 12 to 60, variate would span -44 to 4 and keeps 0 to 4, and the
    // label ends up empty.
    layout.variate = juce::Rectangle<int> (layout.amount.getX() - 8 - side, top, side, height).getIntersection (row);
    layout.macrosLabel = row.withRight (juce::jmax (row.getX(), layout.variate.getX() - 8));
}

void layoutCards (PerformPageLayout& layout, juce::Rectangle<int> row)
{
    // 24 is the three 8 px gaps. The last card takes the rounding: a 1002 px row gives 244, 244,
    // 244 and 246.
    const int each = juce::jmax (0, (row.getWidth() - 24) / 4);
    for (size_t i = 0; i < layout.cards.size(); ++i)
    {
        if (i > 0)
            row.removeFromLeft (juce::jmin (8, row.getWidth()));
        layout.cards[i] = i < 3 ? row.removeFromLeft (juce::jmin (each, row.getWidth())) : row;
    }
}
} // namespace

PerformPageLayout layoutPerformPage (juce::Rectangle<int> content, bool editMode)
{
    using primitives::PageHeader;
    PerformPageLayout layout;
    auto area = content;
    layout.header = takeTop (area, PageHeader::preferredHeight);
    takeTop (area, PageHeader::gutter);
    layout.strip = takeTop (area, performControlsHeight);
    takeTop (area, gapAfterStrip);

    // These rows add up to 544 px below the strip, whatever the page height.
    if (editMode)
    {
        layoutHeadingRow (layout, takeTop (area, headingRowHeight));
        takeTop (area, headingGap);
        layoutCards (layout, takeTop (area, editCardsHeight));
        takeTop (area, editCardsGap);
        layout.whatLabel = takeTop (area, whatLabelHeight);
        takeTop (area, whatLabelGap);
        layout.inspector = takeTop (area, inspectorHeight);
        return layout;
    }

    // The scope and the cards share what is left; the scope keeps its minimum.
    const int flexible = juce::jmax (0, area.getHeight() - scopeGap - headingRowHeight - headingGap);
    // With 600 px left, 528 are flexible and scope and cards get 264 each. With 250 left, half
    // would be 89, so the scope takes 104 and the cards keep 74.
    const int scopeHeight = juce::jmax (minimumScopeHeight, flexible / 2);
    layout.scope = takeTop (area, scopeHeight);
    takeTop (area, scopeGap);
    layoutHeadingRow (layout, takeTop (area, headingRowHeight));
    takeTop (area, headingGap);
    layoutCards (layout, area);
    return layout;
}
} // namespace quarlow::ui::widgets
