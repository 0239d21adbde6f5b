/*
 * Shows the browser's results as fixed-height rows, or an empty-state panel when there are none.
 * setEntries swaps the rows and resets the scroll, while select, called by mouseDown too, moves
 * the selection, brings the row into view and then tells the owner through onSelect. Painting
 * reads the selection, hover, scroll and loaded key together to decide each row's look. The rows
 * are plain pointers, so the preset entries must stay alive for as long as they are listed here.
 */
#include "ResultsList.h"

#include "BrowserPainting.h"
#include "tessik/theme/SurfacePainters.h"
#include "tessik/theme/Theme.h"
#include "ui/ControlSurface.h"
#include "ui/DisplayText.h"
#include "ui/Icons.h"
#include "ui/themes/ThemeTokens.h"
#include "ui/TypeScale.h"
#include "UserScanProgress.h"

namespace quarlow::ui::views
{
ResultsList::ResultsList() : BrowserRowList (rowHeight)
{
    setTitle ("Preset results");
    showNoMatch();
    // Added as a hidden child; setEntries decides when it shows.
    addChildComponent (emptyState);
}

void ResultsList::showNoMatch()
{
    emptyState.setTitle ("No matching presets");
    emptyState.setMessage ("Clear the search or choose another category.");
    emptyState.setIcon (icons::painter (icons::IconId::search, 32));
}

ResultsList::~ResultsList() = default;

void ResultsList::setEntries (std::vector<const presets::PresetEntry*> list, int selectedRow)
{
    entries = std::move (list);
    selected = selectedRow;
    // The old offset and hover belong to the previous rows and could point past the end of a
    // shorter list.
    scroll = 0;
    hovered = -1;
    emptyState.setVisible (entries.empty());
    emptyState.setBounds (listArea());
    repaint();
}

void ResultsList::select (int row)
{
    // Also turns away -1, so this cannot clear the selection; setEntries can.
    if (! juce::isPositiveAndBelow (row, static_cast<int> (entries.size())))
        return;
    selected = row;
    const int top = rowHeight * row;
    // Moves the scroll no further than needed. A row above the view pulls the offset up to its
    // top; one below pushes it down until its bottom shows. With row 5, a viewport of 300 and no
    // scroll, the top is 380 and the bottom 456, so the offset becomes 156.
    int e = juce::jmin (top, scroll);
    if (viewport() + e < top + rowHeight)
        e = top + rowHeight - viewport();
    scroll = juce::jmax (0, e);
    repaint();
    // Called last, when the selection and scroll are already updated, and also when the row was
    // selected before.
    if (onSelect)
        onSelect (row);
}

void ResultsList::setLoadedKey (const juce::String& key)
{
    loadedKey = key;
    repaint();
}

void ResultsList::setHeaderText (const juce::String& text)
{
    headerText = text;
    repaint();
}

void ResultsList::setReadingMessage (const juce::String& message)
{
    if (message == readingMessage)
        return;
    // Must be taken before the assignment below: title and icon are set only when reading starts,
    // while later messages change just the text.
    const bool startsReading = readingMessage.isEmpty();
    readingMessage = message;
    if (readingMessage.isEmpty())
    {
        showNoMatch();
        return;
    }
    if (startsReading)
    {
        emptyState.setTitle (readingTitle());
        emptyState.setIcon (icons::painter (icons::IconId::folderOpen, 32));
    }
    emptyState.setMessage (readingMessage);
}

void ResultsList::resized() { emptyState.setBounds (listArea()); }

void ResultsList::paint (juce::Graphics& g)
{
    tessik::theme::paintSurface (g, getLocalBounds().toFloat(), tessik::theme::SurfaceRole::card);
    // Between the search field (which covers the top band) and the first row.
    type::drawText (g, type::style::label, displayableName (headerText), { 24, 72, getWidth() - 48, 16 }, token (Token::textTertiary), juce::Justification::centredLeft);

    const auto list = listArea();
    juce::Graphics::ScopedSaveState saved (g);
    // Keeps rows that are partly scrolled out from painting over the header line.
    g.reduceClipRegion (list);
    for (int i = 0; i < static_cast<int> (entries.size()); ++i)
    {
        // With a scroll of 100, row 2 starts at 88 + 152 - 100 = 140.
        const juce::Rectangle<int> row (24, 88 + rowHeight * i - scroll, getWidth() - 48, rowHeight);
        // A null entry leaves its row blank but still takes its place, so the indices keep
        // matching the entries.
        if (row.intersects (list) && entries[static_cast<size_t> (i)] != nullptr)
            paintRow (g, i, row);
    }
}

// Paints the surface first and the contents over it. The columns are cut from the inner rectangle
// one by one, each limited to the width still left, so a narrow row gives empty columns rather
// than negative ones. For a row 400 wide the inner width is 368; the number takes 36 and the star
// 34, leaving 298 for the texts, or 216 beside the badge.
void ResultsList::paintRow (juce::Graphics& g, int index, juce::Rectangle<int> row)
{
    const auto& entry = *entries[static_cast<size_t> (index)];
    const bool isSelected = index == selected;
    const bool favourite = isFavourite ? isFavourite (entry.xml) : false;
    // Without the first test, an empty loaded key would match an entry whose own key is empty.
    const bool loaded = loadedKey.isNotEmpty() && loadedKey == entry.xml;
    const int x = row.getX(), y = row.getY(), rw = row.getWidth(), rh = row.getHeight();

    SurfaceState state;
    state.variant = SurfaceVariant::row;
    state.hovered = index == hovered;
    state.selected = isSelected;
    state.focused = isSelected && showsFocus();
    state.enabled = entry.available;
    // A row that is both loaded and selected takes the selected state alone; its badge still marks
    // it as loaded.
    state.latched = loaded && ! isSelected;
    paintControlSurface (g, juce::Rectangle<int> (x, y + 4, rw, rh - 8).toFloat(), state);

    if (isSelected)
    {
        g.setColour (tessik::theme::activeTheme().colour (tessik::theme::ColourRole::accentSelection));
        g.fillRect (juce::Rectangle<int> (x, y + 4, 4, rh - 8));
    }

    auto inner = juce::Rectangle<int> (x + 16, y, juce::jmax (0, rw - 32), rh);
    const auto indexColumn = inner.removeFromLeft (juce::jmin (36, inner.getWidth()));
    type::drawText (g, type::style::bodySmall, juce::String (index + 1).paddedLeft ('0', 2), indexColumn.withTrimmedTop (8).withTrimmedBottom (8),
                    token (Token::textTertiary), juce::Justification::centredLeft);

    // Cut before the badge, so the star keeps its place whether or not the row is the loaded one.
    const auto starColumn = inner.removeFromRight (juce::jmin (34, inner.getWidth()));
    paintFavouriteStar (g, starColumn.toFloat(), token (favourite ? Token::accentPrimary : Token::textDisabled), favourite);

    if (loaded)
    {
        const auto badgeColumn = inner.removeFromRight (juce::jmin (82, inner.getWidth()));
        const juce::Rectangle<int> badge (badgeColumn.getX() + 4, y + 16, juce::jmax (0, badgeColumn.getWidth() - 8), juce::jmax (0, rh - 32));
        SurfaceState chip;
        chip.variant = SurfaceVariant::statusChip;
        chip.enabled = true;
        paintControlSurface (g, badge.toFloat(), chip);
        // The badge's word is text: the live accent, as a text colour, fell below 4.5 : 1 on its chip.
        type::drawText (g, type::style::bodySmall, "CURRENT", badge.reduced (4), token (Token::textPrimary), juce::Justification::centred);
        g.setColour (token (Token::accentLive));
        g.fillRect (badge.getX() + 2, badge.getBottom() - 3, juce::jmax (0, badge.getWidth() - 4), 2);
    }

    const auto available = entry.available;
    type::drawText (g, type::style::body, displayableName (entry.displayName), { inner.getX(), y + 8, inner.getWidth(), 28 },
                    token (available ? Token::textPrimary : Token::textDisabled), juce::Justification::centredLeft);
    // An entry without a description shows its key here instead.
    type::drawText (g, type::style::bodySmall, displayableName (entry.description.isNotEmpty() ? entry.description : entry.xml),
                    { inner.getX(), y + 36, inner.getWidth(), juce::jmax (0, rh - 44) },
                    token (available ? Token::textSecondary : Token::textDisabled), juce::Justification::centredLeft);
}

void ResultsList::mouseDown (const juce::MouseEvent& e)
{
    const int row = rowAtPoint (e.getPosition());
    if (row < 0)
        return;
    // Runs on every press, so a double click calls onSelect for both presses and then onActivate.
    select (row);
    if (e.getNumberOfClicks() >= 2 && onActivate)
        onActivate (row);
}

} // namespace quarlow::ui::views
