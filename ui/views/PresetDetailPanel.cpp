/*
 * Shows one chosen preset of the browser and passes load, favourite, close and tag clicks on to
 * callbacks. setEntry is the way in: it parses the entry's detail once, hands the entry to the
 * preview controller, then updates and lays out the buttons, so painting works from stored data.
 * resized and paint have to agree on their vertical steps, because the preview button is a child
 * component lying over a strip that paint draws. paint also records where the tag chips landed,
 * and the mouse methods test against that record, so they follow the last painted layout.
 */
#include "PresetDetailPanel.h"

#include "BrowserPainting.h"
#include "PresetLoadFailure.h"
#include "tessik/theme/SurfacePainters.h"
#include "tessik/theme/Theme.h"
#include "ui/ControlSurface.h"
#include "ui/DisplayText.h"
#include "ui/Icons.h"
#include "ui/themes/ThemeTokens.h"
#include "ui/TypeScale.h"

#include <cmath>

namespace quarlow::ui::views
{
namespace
{
// Takes a block of up to height pixels from the top of the area, then the gap while more remains.
juce::Rectangle<int> takeBlock (juce::Rectangle<int>& area, int height, int gap)
{
    // The area is cut in place, so the order of the calls is the order of the blocks down the
    // panel. A block shrinks to what is left, down to zero height, instead of running past the
    // bottom.
    auto block = area.removeFromTop (juce::jmin (height, area.getHeight()));
    // With 60 pixels, a 48 block and a gap of 16, 12 remain; that is not more than the gap, so
    // they stay for the next block.
    if (area.getHeight() > gap)
        area.removeFromTop (gap);
    return block;
}

// The section heading: the title in the first 24 pixels, then 4 more; the content is what is left.
juce::Rectangle<int> paintSection (juce::Graphics& g, juce::Rectangle<int> block, const juce::String& title)
{
    type::drawText (g, type::style::label, title, block.removeFromTop (juce::jmin (24, block.getHeight())), token (Token::textTertiary),
                    juce::Justification::centredLeft);
    if (block.getHeight() > 4)
        block.removeFromTop (4);
    return block;
}

void paintChip (juce::Graphics& g, const PlacedChip& chip, juce::Colour textColour)
{
    SurfaceState state;
    state.variant = SurfaceVariant::statusChip;
    state.enabled = true;
    paintControlSurface (g, chip.bounds.toFloat(), state);
    // The inset of 8 on both sides is the 16 that chipWidthFor adds to the label's width.
    type::drawText (g, type::style::bodySmall, chip.text, chip.bounds.reduced (8, 0), textColour, juce::Justification::centred);
}

// Draws the track and over it a fill from the left whose length is the size of the amount. The
// sign does not show in the length, so a caller that needs it picks another fill colour.
void paintBar (juce::Graphics& g, juce::Rectangle<int> track, float amount, juce::Colour fill)
{
    g.setColour (token (Token::borderHair));
    g.fillRoundedRectangle (track.toFloat(), 3.0f);
    if (amount == 0.0f || track.getWidth() <= 0)
        return;
    // Any amount but zero gets at least 3 pixels, so a weak one stays visible: 0.05 of a 42 pixel
    // track is 2.1 and becomes 3. Amounts beyond 1 stop at the track's width.
    const float width = juce::jmax (3.0f, juce::jmin (static_cast<float> (track.getWidth()), track.getWidth() * std::abs (amount)));
    g.setColour (fill);
    g.fillRoundedRectangle (track.toFloat().withWidth (width), 3.0f);
}
} // namespace

// The painter captures this and reads the on flag at each paint, so setOn needs only a repaint to
// switch between the outlined colour and the accent.
FavouriteButton::FavouriteButton()
    : IconButton ("Favourite", [this] (juce::Graphics& g, const juce::Rectangle<float>& area, juce::Colour colour) {
          paintFavouriteStar (g, area, on ? token (Token::accentPrimary) : colour, on);
      })
{
}

// Sets the shown state without a click notification, so syncing the button from the model cannot
// run onClick and flip the favourite again. It also rewrites the tooltip, so a caller wanting
// another text must set it afterwards.
void FavouriteButton::setOn (bool shouldBeOn)
{
    on = shouldBeOn;
    setToggleState (on, juce::dontSendNotification);
    setTooltip (on ? "Remove from favourites" : "Add to favourites");
    repaint();
}

PreviewPlayButton::PreviewPlayButton()
    : IconButton ("Preview", [this] (juce::Graphics& g, const juce::Rectangle<float>& area, juce::Colour colour) {
          icons::draw (g, state == PresetPreviewController::playing ? icons::IconId::pause : icons::IconId::play, area, colour, 4.0f);
      })
{
    // Starts disabled with the matching tooltip until a preset with a preview is set.
    setState (0);
}

// The button keeps its own copy of the controller's state, so each change of the controller has to
// be followed by this call. 0 means nothing to play and disables the button, 1 is ready, and other
// values count as playing in the tooltip.
void PreviewPlayButton::setState (int newState)
{
    state = newState;
    setEnabled (state != 0);
    setTooltip (state == 0 ? "No audio preview included with this preset" : state == 1 ? "Preview this preset" : "Stop preview");
    repaint();
}

//==============================================================================
PresetDetailPanel::PresetDetailPanel (QuarlowAudioProcessor& p, PresetPreviewController::Clock clock)
    : processor (p), preview (p, std::move (clock)), closeButton ("Close browser", icons::painter (icons::IconId::x, 16))
{
    setTitle ("Preset detail");
    closeButton.setTooltip ("Close browser");
    // The callback is tested at the click, not here, so the owner can assign it after construction
    // or leave it empty.
    closeButton.onClick = [this] { if (onClose) onClose(); };
    loadButton.setIcon (icons::painter (icons::IconId::folderOpen, 16), 16);
    loadButton.onClick = [this] { if (onLoad) onLoad(); };
    favouriteButton.onClick = [this] { if (onFavourite) onFavourite(); };
    previewButton.onClick = [this] {
        preview.toggle();
        previewButton.setState (preview.getState());
        repaint();
    };
    // The controller can change state without a click on the button, so the button's copy and the
    // strip's text are brought up to date here as well.
    preview.onStateChanged = [this] {
        previewButton.setState (preview.getState());
        repaint();
    };
    emptyState.setTitle ("Select a preset");
    emptyState.setMessage ("Choose a preset from the results list to inspect it.");
    emptyState.setIcon (icons::painter (icons::IconId::folderOpen, 32));

    for (juce::Component* child : { static_cast<juce::Component*> (&closeButton), static_cast<juce::Component*> (&loadButton),
                                    static_cast<juce::Component*> (&favouriteButton), static_cast<juce::Component*> (&previewButton) })
        addAndMakeVisible (child);
    // Added hidden; setEntry decides when it is visible.
    addChildComponent (emptyState);
    // Comes last because it sets texts, states and bounds on the children prepared above, and puts
    // the panel into its empty state.
    setEntry (nullptr, {}, false, false);
}

// The callback captures this and touches previewButton, so it is cut before the members are
// destroyed; a state change reported during their destruction then reaches nothing.
PresetDetailPanel::~PresetDetailPanel() { preview.onStateChanged = nullptr; }

// Switches the panel to another entry, or to the empty state for null. The pointer is kept and
// read again by paint, so the entry must stay alive until the next call; an owner that rebuilds
// its list has to call this again. The label, favourite and loaded flags are copies and do not
// follow the model by themselves.
void PresetDetailPanel::setEntry (const presets::PresetEntry* newEntry, const juce::String& label, bool isFavourite, bool isLoaded)
{
    entry = newEntry;
    categoryLabel = label;
    favourite = isFavourite;
    loaded = isLoaded;
    // For an available entry this loads the preset's XML, which is why it happens here and not in
    // paint.
    detail = parsePresetDetail (entry);
    // For an entry, resized below counts the rows again from the inner width. The 0 for null
    // stays, as resized leaves the count alone then.
    chipRows = entry != nullptr ? tagChipRows (detail.chips, juce::jmax (0, getWidth() - 48)) : 0;

    preview.setEntry (entry);
    previewButton.setState (preview.getState());

    favouriteButton.setOn (favourite);
    favouriteButton.setEnabled (entry != nullptr);
    // Must follow setOn, which has just written its own tooltip.
    if (entry == nullptr)
        favouriteButton.setTooltip ("Select a preset to mark as favourite");

    loadButton.setButtonText (loaded ? "CURRENTLY LOADED" : "LOAD CANDIDATE");
    // The order of the tests matters: null comes first because the next one reads the entry, and
    // an unavailable preset says so even when it is the loaded one.
    loadButton.setTooltip (entry == nullptr      ? "Select a preset to load it."
                           : ! entry->available ? unavailablePresetMessage
                           : loaded             ? "This preset is already loaded."
                                                : "Commit the selected browser candidate.");
    loadButton.setEnabled (entry != nullptr && entry->available && ! loaded);

    emptyState.setVisible (entry == nullptr);
    // Called directly because a new entry can change the number of chip rows at an unchanged panel
    // size, and the preview button sits below the header.
    resized();
    repaint();
}

// Updates the star alone. The entry, its parsed detail and the preview stay as they are, so
// marking a favourite neither reads the file again nor disturbs a playing preview.
void PresetDetailPanel::setFavourite (bool isFavourite)
{
    favourite = isFavourite;
    favouriteButton.setOn (favourite);
    repaint();
}

void PresetDetailPanel::stopPreview()
{
    preview.stop();
    previewButton.setState (preview.getState());
    repaint();
}

// Places the child components; every size is capped by the inner area, so a tiny panel gives empty
// bounds, not negative ones. The chip rows are counted first because the header's height, and with
// it the preview button, depends on them.
void PresetDetailPanel::resized()
{
    const auto in = inner();
    const int iw = in.getWidth(), ih = in.getHeight();
    if (entry != nullptr)
        chipRows = tagChipRows (detail.chips, iw);

    closeButton.setBounds (in.getRight() - juce::jmin (iw, 48), in.getY(), juce::jmin (iw, 48), juce::jmin (ih, 48));

    // The lowest 48 pixels: the favourite button at the right, the load button to its left.
    const auto bottom = in.withTrimmedTop (ih - juce::jmin (ih, 48));
    favouriteButton.setBounds (bottom.withTrimmedLeft (iw - juce::jmin (iw, 48)));
    // The room left of the star, less a gap of 16 unless that would leave 16 pixels or fewer. At
    // an inner width of 70 the gap is dropped and 22 remain.
    const int l = iw - 48 - 16 > 16 ? iw - 48 - 16 : iw - 48;
    // At a width of 600, l is 536 and 82 percent is 492, so the button starts 44 pixels in and
    // ends at l, keeping the gap to the star. At 300, l is 236, below 246, and the button fills
    // it.
    const int loadWidth = juce::jmax (0, juce::jmin (l, juce::roundToInt (0.82 * iw)));
    loadButton.setBounds (in.getX() + l - loadWidth, bottom.getY(), loadWidth, bottom.getHeight());

    // Repeats paint's arithmetic: 56 off the bottom, then the header block and its gap of 16. With
    // a height of 600 and a header of 118, the button's top is 134, where paint starts the
    // audition strip. Change one and the other must follow.
    const int body = ih - juce::jmin (ih, 56);
    const int previewTop = juce::jmin (body, headerHeight()) + 16;
    previewButton.setBounds (in.getX(), in.getY() + previewTop, juce::jmin (iw, 48), juce::jmax (0, juce::jmin (body - previewTop, 48)));

    emptyState.setBounds (in.getX(), in.getY() + 64, iw, juce::jmax (0, ih - 128));
}

void PresetDetailPanel::paint (juce::Graphics& g)
{
    tessik::theme::paintSurface (g, getLocalBounds().toFloat(), tessik::theme::SurfaceRole::card);
    // Cleared before the early return, so chips of an earlier preset stop reacting once the empty
    // state is painted.
    chipHits.clear();
    routeRowsAndBars.clear();
    if (entry == nullptr)
        return;

    auto content = inner();
    // Keeps the button row free: 48 for the buttons and 8 above them.
    content.removeFromBottom (juce::jmin (56, content.getHeight()));

    // Each takeBlock call moves content down, so the sections depend on those before them. The
    // header and strip come first with fixed gaps because resized assumes that position.
    paintHeader (g, takeBlock (content, headerHeight(), 16));
    paintAuditionStrip (g, takeBlock (content, 48, 24));

    {
        auto area = paintSection (g, takeBlock (content, 64, 24), "DESCRIPTION");
        g.setFont (type::font (type::style::body));
        g.setColour (token (Token::textSecondary));
        // Without a description the entry's xml key is shown, so the section is not blank.
        g.drawFittedText (displayableName (entry->description.isNotEmpty() ? entry->description : entry->xml), area, juce::Justification::topLeft, 3);
    }

    // Left out entirely when less than its full 76 pixels remain, so the sections after it get the
    // space.
    if (! entry->tryThis.isEmpty() && content.getHeight() >= 76)
    {
        auto area = paintSection (g, takeBlock (content, 76, 24), "TRY THIS");
        for (int i = 0; i < juce::jmin (3, entry->tryThis.size()) && area.getHeight() > 0; ++i)
        {
            auto row = area.removeFromTop (juce::jmin (28, area.getHeight()));
            type::drawText (g, type::style::bodySmall, juce::String (i + 1) + ".", row.removeFromLeft (24), token (Token::accentPrimaryText),
                            juce::Justification::centredLeft);
            type::drawText (g, type::style::bodySmall, displayableName (entry->tryThis[i]), row, token (Token::textSecondary), juce::Justification::centredLeft);
        }
    }

    paintFlow (g, paintSection (g, takeBlock (content, 58, 24), "SIGNAL FLOW"));
    // Without routes 58 pixels do: 28 for the heading and its gap, and 24 for the one line of
    // text.
    paintRoutes (g, paintSection (g, takeBlock (content, detail.routes.empty() ? 58 : 124, 24), "MODULATION"));

    if (content.getHeight() >= 76)
        paintMacros (g, paintSection (g, takeBlock (content, 76, 16), "MACRO SNAPSHOT"));

    // As the last section it takes no gap. Missing author and date get placeholders, and a missing
    // pack falls back to the category label given to setEntry.
    if (content.getHeight() >= 58)
    {
        auto area = paintSection (g, takeBlock (content, 58, 0), "METADATA");
        type::drawText (g, type::style::bodySmall, (detail.author.isNotEmpty() ? detail.author : juce::String ("Factory")) + " / "
                                  + (detail.date.isNotEmpty() ? detail.date : juce::String ("DATE -")),
                        area.removeFromTop (juce::jmin (24, area.getHeight())), token (Token::textSecondary), juce::Justification::centredLeft);
        type::drawText (g, type::style::bodySmall, detail.pack.isNotEmpty() ? detail.pack : displayableName (categoryLabel), area.removeFromTop (juce::jmin (24, area.getHeight())),
                        token (Token::textTertiary), juce::Justification::centredLeft);
    }
}

// Draws the name row, the status row and the tag chips. The two rows with their gaps use 48 + 8 +
// 24 + 8 = 88 pixels, so a 118 pixel block leaves 30, enough for one row of chips.
void PresetDetailPanel::paintHeader (juce::Graphics& g, juce::Rectangle<int> block)
{
    auto first = takeBlock (block, 48, 8);
    // The close button owns the top-right square; badge and name keep clear of it.
    first.removeFromRight (juce::jmin (56, first.getWidth()));
    const auto badge = first.removeFromRight (juce::jmin (96, first.getWidth()));
    type::drawText (g, type::style::bodySmall, loaded ? "CURRENT" : "CANDIDATE", badge, token (loaded ? Token::accentPrimaryText : Token::textTertiary),
                    juce::Justification::centredRight);
    type::drawText (g, type::style::display, displayableName (entry->displayName), first, token (Token::textPrimary), juce::Justification::centredLeft);

    const auto second = takeBlock (block, 24, 8);
    type::drawText (g, type::style::bodySmall, loaded ? "LOADED IN THE SYNTH" : "PREVIEWING ONLY - USE LOAD CANDIDATE TO COMMIT", second,
                    token (loaded ? Token::accentPrimaryText : Token::textSecondary), juce::Justification::centredLeft);

    // The gap of 4 and the full inner width are those tagChipRows measured with, so the chips wrap
    // as counted. The same bounds go into chipHits, which makes exactly the painted chips
    // clickable.
    for (const auto& chip : layoutChips (detail.chips, block, 4, chipRows))
    {
        paintChip (g, chip, token (Token::accentPrimaryText));
        chipHits.push_back (chip);
    }
}

// Draws the strip behind the preview button: a status text above a decorative wave. The wave comes
// from a fixed formula, not from the preset's audio; only its colour follows the preview's state.
void PresetDetailPanel::paintAuditionStrip (juce::Graphics& g, juce::Rectangle<int> block)
{
    tessik::theme::paintDisplayWell (g, *this, block.toFloat(), tessik::theme::SurfaceRole::displayWell);
    // 64 pixels stay clear on the left: the 48 of the preview button and 16 of space.
    auto rest = block.withTrimmedLeft (juce::jmin (block.getWidth(), 48 + 8 + 8));
    rest.removeFromTop (juce::jmin (4, rest.getHeight()));
    const auto label = rest.removeFromTop (juce::jmin (24, rest.getHeight()));
    const int controllerState = preview.getState();
    const bool possible = controllerState == 1 || controllerState == 2;
    if (! possible)
        type::drawText (g, type::style::bodySmall, "NO PREVIEW AVAILABLE", label, token (Token::textTertiary), juce::Justification::centredLeft);
    else if (previewButton.getState() == 1)
        type::drawText (g, type::style::bodySmall, "READY", label, token (Token::textSecondary), juce::Justification::centredLeft);
    else if (previewButton.getState() == 2)
        type::drawText (g, type::style::bodySmall, "PLAYING PREVIEW", label, token (Token::accentPrimary), juce::Justification::centredLeft);

    rest.removeFromTop (juce::jmin (2, rest.getHeight()));
    // In a 48 pixel strip 18 are left here, capped to 14, less 4, so the band is 10 high. A strip
    // with no room gives 0.
    const int d = juce::jmax (0, juce::jmin (rest.getHeight(), 14) - 4);
    const auto band = rest.removeFromTop (d).toFloat();
    g.setColour (possible ? token (Token::borderHair) : token (Token::textDisabled).withAlpha (0.18f));
    g.fillRoundedRectangle (band, 3.0f);
    const auto strokeColour = ! possible ? token (Token::textDisabled).withAlpha (0.24f)
                              : controllerState == 2 ? token (Token::accentPrimary).withAlpha (0.95f)
                                                     : token (Token::accentPrimary).withAlpha (0.38f);
    g.setColour (strokeColour);
    for (int i = 0; i < 18; ++i)
    {
        const float x = band.getX() + 5.0f + (band.getWidth() - 10.0f) * static_cast<float> (i) / 18.0f;
        // The factor runs from 0.35 to at most 0.9, so each line is visible and stays inside the
        // band: 1.75 to 4.5 pixels either side of the centre for d = 10.
        const float half = (std::abs (std::sin (0.83f * static_cast<float> (i))) * 0.55f + 0.35f) * static_cast<float> (d) / 2.0f;
        g.drawLine (x, band.getCentreY() - half, x, band.getCentreY() + half, 1.0f);
    }
}

void PresetDetailPanel::paintFlow (juce::Graphics& g, juce::Rectangle<int> area)
{
    auto blocks = detail.flowBlocks;
    // A preset that yields no blocks still shows a minimal path.
    if (blocks.empty())
        blocks = { "OSC 1", "AMP" };
    // The row limit is too high to matter; the area's height ends the layout. A 58 pixel section
    // leaves 30, and a second row would need 52, so chips that do not fit the first row are
    // dropped.
    const auto chips = layoutChips (blocks, area, 8, 1 << 20);
    for (size_t i = 0; i < chips.size(); ++i)
    {
        paintChip (g, chips[i], token (Token::textSecondary));
        // An arrow joins neighbours on one row only; a chip that wrapped has no gap to draw it in.
        // It covers the first 4 of the 8 pixels between them.
        if (i + 1 < chips.size() && chips[i + 1].bounds.getY() == chips[i].bounds.getY())
        {
            const float tip = static_cast<float> (chips[i].bounds.getRight() + 4);
            const float mid = static_cast<float> (chips[i].bounds.getCentreY());
            juce::Path arrow;
            arrow.startNewSubPath (tip - 4.0f, mid - 3.0f);
            arrow.lineTo (tip, mid);
            arrow.lineTo (tip - 4.0f, mid + 3.0f);
            g.setColour (token (Token::borderHair).withAlpha (0.62f));
            g.strokePath (arrow, juce::PathStrokeType (1.0f));
        }
    }
}

void PresetDetailPanel::paintRoutes (juce::Graphics& g, juce::Rectangle<int> area)
{
    if (detail.routes.empty())
    {
        type::drawText (g, type::style::bodySmall, "NO ACTIVE MATRIX ROUTES", area.removeFromTop (juce::jmin (24, area.getHeight())), token (Token::textTertiary),
                        juce::Justification::centredLeft);
        return;
    }
    for (size_t i = 0; i < detail.routes.size() && i < 4 && area.getHeight() > 0; ++i)
    {
        const auto& route = detail.routes[i];
        const auto row = area.removeFromTop (juce::jmin (32, area.getHeight()));
        // The 46 pixels are the 42 of the depth bar and 4 of space: in a 300 pixel row the text
        // ends at 254 and the bar starts at 258.
        const auto text = row.withWidth (juce::jmax (0, row.getWidth() - 46));
        type::drawText (g, type::style::bodySmall, route.sourceLabel + " " + juce::String::charToString (0x203a) + " " + route.destinationLabel, text,
                        token (Token::textPrimary), juce::Justification::centredLeft);
        const auto bar = routeDepthBarBounds (row);
        // The bar's length ignores the sign, so a negative depth is told apart by its colour.
        paintBar (g, bar, route.depth, route.depth >= 0.0f ? token (Token::accentPrimary) : token (Token::accentModRing));
        routeRowsAndBars.emplace_back (text, bar);
    }
}

// Lays the four macros out in two columns, row by row: macro 3 goes to column 1, row 1. For a
// width of 300, half is 150, so the columns start at 0 and 158 and are 142 wide each.
void PresetDetailPanel::paintMacros (juce::Graphics& g, juce::Rectangle<int> area)
{
    const int half = area.getWidth() / 2;
    const int rowHeight = area.getHeight() / 2;
    for (int m = 0; m < 4; ++m)
    {
        const auto& macro = detail.macros[static_cast<size_t> (m)];
        const int column = m % 2, row = m / 2;
        auto cell = juce::Rectangle<int> (area.getX() + (column == 0 ? 0 : half + 8), area.getY() + row * rowHeight + 1,
                                          juce::jmax (0, half - 8), rowHeight);
        auto text = cell.removeFromTop (juce::jmax (0, juce::jmin (24, rowHeight - 2)));
        const auto valueArea = text.removeFromRight (juce::jmin (36, text.getWidth()));
        type::drawText (g, type::style::bodySmall, macro.name, text, token (macro.assigned ? Token::textPrimary : Token::textSecondary), juce::Justification::centredLeft);
        type::drawText (g, type::style::bodySmall, juce::String (juce::roundToInt (juce::jlimit (0.0f, 1.0f, macro.value) * 100.0f)) + "%", valueArea,
                        token (Token::textTertiary), juce::Justification::centredRight);
        cell.removeFromTop (juce::jmin (4, cell.getHeight()));
        const auto track = cell.removeFromTop (juce::jmin (6, cell.getHeight())).withWidth (juce::jmax (0, cell.getWidth() - 2));
        paintBar (g, track, macro.value > 0.0f ? macro.value : 0.0f,
                  macro.assigned ? token (Token::accentPrimary) : token (Token::textDisabled).withAlpha (0.4f));
    }
}

// Reports the tag chip under the mouse. The text is the chip's, which addChip has upper-cased, so
// the handler cannot count on the entry's own spelling of the tag.
void PresetDetailPanel::mouseDown (const juce::MouseEvent& e)
{
    for (const auto& chip : chipHits)
        if (chip.bounds.contains (e.getPosition()))
        {
            if (onTagClicked)
                onTagClicked (chip.text);
            // Leaves the loop straight after the callback, so chipHits is not walked any further
            // once the owner has reacted.
            return;
        }
}

// Gets no event to read a position from, so it asks for the current mouse position relative to the
// panel, the coordinates chipHits is stored in.
juce::MouseCursor PresetDetailPanel::getMouseCursor()
{
    const auto p = getMouseXYRelative();
    for (const auto& chip : chipHits)
        if (chip.bounds.contains (p))
            return juce::MouseCursor::PointingHandCursor;
    return juce::MouseCursor::NormalCursor;
}
} // namespace quarlow::ui::views
