/*
 * Paints the category rows and reports a choice made with the mouse. Replacing the items also sets
 * the selected row but doesn't call the selection hook; a click selects, scrolls the row into view
 * and then calls it. Painting uses the same scroll offset that maps clicks to rows, so what is
 * drawn and what is hit stay in step.
 */
#include "CategoryRail.h"

#include "tessik/theme/SurfacePainters.h"
#include "tessik/theme/Theme.h"
#include "ui/ControlSurface.h"
#include "ui/DisplayText.h"
#include "ui/themes/ThemeTokens.h"
#include "ui/TypeScale.h"

#include <cmath>

namespace quarlow::ui::views
{
CategoryRail::CategoryRail() : BrowserRowList (rowHeight) { setTitle ("Preset categories"); }
CategoryRail::~CategoryRail() = default;

void CategoryRail::setItems (std::vector<BrowseCategory> newItems, int selectedRow)
{
    items = std::move (newItems);
    selected = selectedRow;
    repaint();
}

void CategoryRail::paint (juce::Graphics& g)
{
    tessik::theme::paintSurface (g, getLocalBounds().toFloat(), tessik::theme::SurfaceRole::card);
    const int w = getWidth();
    type::drawText (g, type::style::label, "BROWSE", { 24, 24, w - 48, 24 }, token (Token::textTertiary), juce::Justification::centredLeft);

    const auto list = listArea();
    juce::Graphics::ScopedSaveState saved (g);
    // Rows partly scrolled out would otherwise draw over the title or below the list.
    g.reduceClipRegion (list);
    for (int i = 0; i < static_cast<int> (items.size()); ++i)
    {
        const int y = 88 + rowHeight * i - scroll;
        const juce::Rectangle<int> row (24, y, w - 48, rowHeight);
        if (! row.intersects (list))
            continue;
        const bool isSelected = i == selected;
        if (isSelected || i == hovered)
        {
            SurfaceState state;
            state.variant = SurfaceVariant::row;
            state.hovered = i == hovered;
            state.selected = isSelected;
            // Only the selected row can show the keyboard focus, even when another one is hovered.
            state.focused = isSelected && showsFocus();
            state.enabled = true;
            paintControlSurface (g, row.toFloat(), state);
        }
        if (isSelected)
        {
            g.setColour (tessik::theme::activeTheme().colour (tessik::theme::ColourRole::accentSelection));
            g.fillRect (juce::Rectangle<int> (29, y + rowHeight / 2 - 3, 6, 6));
        }
        // The text band runs from x = 32 to w - 32. A selected row moves its start by 8 to clear
        // the square marker and gives up the same width, so the counts stay aligned at the right:
        // for w = 300, 32 + 236 and 40 + 228 both end at 268.
        int f = juce::jmax (0, w - 64);
        int start = 32;
        if (isSelected)
        {
            const int shift = juce::jmin (8, f);
            start += shift;
            f -= shift;
        }
        const auto& item = items[static_cast<size_t> (i)];
        const auto count = item.countText.isNotEmpty() ? item.countText : juce::String (item.count);
        const int countWidth = countColumnWidth (item, f);
        type::drawText (g, type::style::body, displayableName (item.label), { start, y, juce::jmax (0, f - countWidth), rowHeight },
                        token (isSelected ? Token::textPrimary : Token::textSecondary), juce::Justification::centredLeft);
        type::drawText (g, type::style::bodySmall, count, { start + f - countWidth, y, countWidth, rowHeight },
                        token (isSelected ? Token::accentPrimaryText : Token::textTertiary), juce::Justification::centredRight);
    }
}

int CategoryRail::countColumnWidth (const BrowseCategory& item, int bandWidth)
{
    // A text in place of the count ("READING 42%") takes what it needs of the label's room, up to
    // half the band; the label it shares the row with is a short one.
    int width = 42;
    // Rounding up and adding 2 keeps the measured text from being squeezed; 42 stays the minimum
    // for short texts.
    if (item.countText.isNotEmpty())
        width = juce::jmax (width, (int) std::ceil (type::font (type::style::bodySmall).getStringWidthFloat (item.countText)) + 2);
    // In a 236-pixel band a text needing 130 is held to 118, leaving the label the other half. A
    // plain count takes 42, or the whole band if that is narrower.
    return juce::jmin (width, item.countText.isNotEmpty() ? bandWidth / 2 : bandWidth);
}

void CategoryRail::mouseDown (const juce::MouseEvent& e)
{
    const int row = rowAtPoint (e.getPosition());
    // Clicking the selected row again does nothing, so the hook fires only on a change.
    if (row < 0 || row == selected)
        return;
    selected = row;
    const int top = rowHeight * row;
    if (top < scroll)
        scroll = top;
    // A row cut off at the bottom is brought up just far enough: with a viewport of 300 and scroll
    // 0, row 7 spans 336 to 384, so scroll becomes 84.
    if (viewport() + scroll < top + rowHeight)
        scroll = top + rowHeight - viewport();
    scroll = scroll >= 0 ? juce::jmin (scroll, maxScroll()) : 0;
    repaint();
    // Called last, when selection and scroll are settled, because the listener may call setItems()
    // and replace both the rows and the selection.
    if (onSelect)
        onSelect (row);
}

} // namespace quarlow::ui::views
