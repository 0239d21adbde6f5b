/*
 * Maps pointer positions to rows through the scroll offset, and hovering and the cursor shape both
 * rest on that mapping. The wheel moves the offset within what the row count allows.
 */
#include "BrowserRowList.h"

namespace quarlow::ui::views
{
BrowserRowList::BrowserRowList (int rowStepPixels) : rowStep (rowStepPixels)
{
    setWantsKeyboardFocus (true);
}

void BrowserRowList::focusGained (FocusChangeType) { repaint(); }
void BrowserRowList::focusLost (FocusChangeType) { repaint(); }

int BrowserRowList::rowAtPoint (juce::Point<int> p) const
{
    // At 112 pixels or less the list area has no height, so bottom equals its top and no point can
    // hit a row.
    const int bottom = getHeight() > 112 ? getHeight() - 24 : 88;
    if (p.x < 24 || p.x >= getWidth() - 24 || p.y < 88 || p.y >= bottom)
        return -1;
    // With 48-pixel rows and scroll 60, y = 100 gives 72 / 48, row 1.
    const int row = (scroll + p.y - 88) / rowStep;
    return row >= 0 && row < rowCount() ? row : -1;
}

void BrowserRowList::mouseMove (const juce::MouseEvent& e)
{
    const int row = rowAtPoint (e.getPosition());
    if (row != hovered)
    {
        hovered = row;
        repaint();
    }
}

void BrowserRowList::mouseExit (const juce::MouseEvent&)
{
    hovered = -1;
    repaint();
}

void BrowserRowList::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails& wheel)
{
    const int next = scroll - static_cast<int> (wheel.deltaY * 160.0f);
    scroll = next < 0 ? 0 : juce::jmin (next, maxScroll());
    // The rows moved under a still pointer, so the old index no longer matches.
    hovered = -1;
    repaint();
}

juce::MouseCursor BrowserRowList::getMouseCursor()
{
    return rowAtPoint (getMouseXYRelative()) >= 0 ? juce::MouseCursor::PointingHandCursor : juce::MouseCursor::NormalCursor;
}
} // namespace quarlow::ui::views
