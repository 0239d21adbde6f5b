/*
 * Lays out and paints a bar at fixed horizontal positions, with tabs, chips, readout and help
 * button as child components. A tab click runs selectPage, which updates the toggle states through
 * setActivePage and then tells the owner. Values pushed in by setSampleRate and setCpuLoad are
 * stored and meet in refreshReadout, which rebuilds the readout's texts. The positions are
 * literals repeated in resized and paint, so moving a group means changing both.
 */
#include "StatusFooter.h"

#include "tessik/theme/FocusRing.h"
#include "tessik/theme/Theme.h"
#include "tessik/type/TypeScale.h"
#include "ui/matrix/ModSources.h"
#include "ui/matrix/SourceChips.h"
#include "ui/themes/ThemeTokens.h"
#include "ui/TypeScale.h"

#include <cmath>

namespace quarlow::ui::widgets
{
namespace
{
using tessik::theme::ColourRole;
// The chips span 568 to 1000, between the separators that paint draws at 556 and 1004.
constexpr int chipAreaOffset = 568;
constexpr int chipAreaWidth = 432;

juce::Colour widgetColour (ColourRole role) { return tessik::theme::activeTheme().colour (role); }
} // namespace

StatusFooter::FooterButton::FooterButton (juce::String tabText) : tessik::widgets::Tab (tabText)
{
    // A click must not flip the button itself: the lit tab follows setActivePage, so clicking the
    // active tab leaves it lit.
    setClickingTogglesState (false);
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
    tooltipText = tabText + " workspace";
    setTooltip (tooltipText);
    setHelpText (tooltipText);
    setTitle (tooltipText);
}

void StatusFooter::FooterButton::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    const auto bounds = getLocalBounds();
    const int x = bounds.getX(), y = bounds.getY(), w = bounds.getWidth(), h = bounds.getHeight();
    const bool on = getToggleState();

    if (on || highlighted || down)
    {
        // Pressed is strongest at 0.62, the active page gets 0.48, and 0.30 is left for an
        // inactive tab under the mouse.
        const float alpha = down ? 0.62f : (! on ? 0.30f : 0.48f);
        g.setColour (widgetColour (on ? ColourRole::surfaceOverlay : ColourRole::surfaceRaised).withAlpha (alpha));
        g.fillRect (x + 1, y + 1, w - 2, std::max (0, h - 2));
        if (on)
        {
            g.setColour (widgetColour (ColourRole::accentPrimary).withAlpha (0.86f));
            g.fillRoundedRectangle ((float) (x + 12), (float) (y + h - 2), (float) std::max (0, w - 24), 2.0f, 1.0f);
        }
    }

    const auto textColour = ! isEnabled() ? token (Token::textDisabled)
                                          : (on || highlighted ? token (Token::textPrimary) : token (Token::textSecondary));
    type::drawText (g, type::style::captionCompact, getButtonText().toUpperCase(), { x + 8, y, std::max (0, w - 16), h }, textColour,
                    juce::Justification::centred);

    // The hairline on the right edge parts a tab from its neighbour, so the rightmost tab goes
    // without.
    if (! isLastInGroup)
    {
        g.setColour (token (Token::borderHair).withAlpha (on || highlighted ? 0.30f : 0.18f));
        g.fillRect (x + w - 1, y + 6, 1, h - 12);
    }

    if (hasKeyboardFocus (false))
        tessik::theme::paintFocusRing (g, juce::Rectangle<float> ((float) x + 2.0f, (float) y + 2.0f, (float) w - 4.0f, (float) h - 4.0f), 0,
                                       4.0f);
}

//==============================================================================
StatusFooter::StatusFooter (juce::AudioProcessorValueTreeState* tree)
    : helpButton ("Help", [this] (juce::Graphics& g, const juce::Rectangle<float>& area, juce::Colour colour)
                  {
                      // Read at each paint, so the owner can set the icon after construction;
                      // until then the button draws none.
                      if (helpIcon)
                          helpIcon (g, area.withSizeKeepingCentre (16.0f, 16.0f), colour);
                  }),
      parameterTree (tree)
{
    // The position in this array is the page number passed to selectPage, so the order must match
    // tabForPage and pageName. It is not the order on screen, which resized decides.
    const std::pair<FooterButton*, const char*> tabs[] {
        { &mainTab, "Design the sound \xe2\x80\x94 oscillators, filter, drive, envelope, and LFOs" },
        { &performTab, "Set how patterns, arp, latch, and macros respond while playing" },
        { &seqTab, "Write the sequence. Preview it here; enable Seq on Perform for playable triggering" },
        { &fxTab, "Shape the voice and master bus with drive, modulation, EQ, delay, reverb, and more" },
        { &matrixTab, "Route any modulation source to any destination with depth, mode, and curve control" },
    };
    for (int page = 0; page < 5; ++page)
    {
        auto& [tab, tip] = tabs[page];
        addAndMakeVisible (*tab);
        // The tips hold UTF-8 bytes for the dash, so they need the explicit UTF-8 pointer. This
        // text replaces the "... workspace" one from the button's constructor.
        tab->tooltipText = juce::String (juce::CharPointer_UTF8 (tip));
        tab->setTooltip (tab->tooltipText);
        tab->setHelpText (tab->tooltipText);
        tab->setTitle (tab->tooltipText);
        tab->onClick = [this, page] { selectPage (page); };
    }
    // Seq is page 2 but stands rightmost on screen; this flag has to move if screenOrder in
    // resized changes.
    seqTab.isLastInGroup = true;

    addAndMakeVisible (helpButton);
    helpButton.setTitle ("Help");
    helpButton.setTooltip ("Open help for the current page.");
    helpButton.setHelpText ("Open help for the current page.");
    // Replaces the general tooltip and help text just set with the page's own, "Help for Sound" at
    // the start.
    setHelpPage (activePage);
    helpButton.onClick = [this] { if (onHelp) onHelp(); };

    addAndMakeVisible (statusReadout);
    statusReadout.setLabel ("AUDIO");
    statusReadout.setTextStyle (tessik::type::style::mono);
    // Read when it paints: a colour set with the load kept the old theme's until the load moved.
    statusReadout.setValueColour ([this] { return cpuLoad >= 70.0f ? token (Token::semanticWarn) : token (Token::textTertiary); });
    // Fills the readout from the defaults, 48000 Hz and 0 %, and replaces the "AUDIO" label with
    // "CPU". Without it a first push equal to a default would return early and leave the value
    // unset.
    refreshReadout();

    // Each pair is a row of modSources and a detail text; an empty detail falls back to the row's
    // label. The first entry must stay the LFO chip, because getLfoChipBounds reads slot 0.
    const std::pair<int, const char*> chips[] { { 5, "" }, { 1, "" }, { 2, "Keytrack" }, { 3, "" }, { 4, "" } };
    for (size_t i = 0; i < sourceChips.size(); ++i)
    {
        sourceChips[i] = makeSourceChip (chips[i].first, chips[i].second);
        addAndMakeVisible (*sourceChips[i]);
    }
}

StatusFooter::~StatusFooter() = default;

std::unique_ptr<tessik::widgets::SourceChip> StatusFooter::makeSourceChip (int source, const juce::String& detail)
{
    // Clamped to rows 0 to 16, so an out-of-range source takes the nearest end row.
    const auto& row = matrix::modSources[(size_t) juce::jlimit (0, 16, source)];
    auto chip = matrix::makeSourceChip (row.id, row.chipLabel, parameterTree);
    matrix::showSource (*chip, row.id, row.chipLabel, detail.isNotEmpty() ? detail : juce::String (row.label), false);
    chip->setCompact (true);
    return chip;
}

StatusFooter::FooterButton& StatusFooter::tabForPage (int page)
{
    FooterButton* tabs[] { &mainTab, &performTab, &seqTab, &fxTab, &matrixTab };
    return *tabs[juce::jlimit (0, 4, page)];
}

void StatusFooter::selectPage (int page)
{
    // The state changes before the callback, so an owner that asks getActivePage from inside it
    // gets the new page. The callback also runs when the active tab is clicked again.
    setActivePage (page);
    if (onPageSelected)
        onPageSelected (page);
}

// Does not call onPageSelected, so the owner can use it to follow a page change made elsewhere
// without a loop.
void StatusFooter::setActivePage (int page)
{
    const bool changed = page != activePage;
    activePage = page;
    // Written even when the page is unchanged: the constructor sets no toggle state, so a first
    // call with page 0 is what lights Main.
    for (int p = 0; p < 5; ++p)
        tabForPage (p).setToggleState (p == activePage, juce::dontSendNotification);
    if (changed)
        repaint();
}

juce::String StatusFooter::pageName (int page)
{
    switch (page)
    {
        case 1: return "Perform";
        case 2: return "Pattern";
        case 3: return "Effects";
        case 4: return "Matrix";
        default: return "Sound";
    }
}

// Separate from the active page: setActivePage leaves the help text alone, so a page change needs
// this call too.
void StatusFooter::setHelpPage (int page)
{
    const auto text = "Help for " + pageName (page);
    helpButton.setTooltip (text);
    helpButton.setHelpText (text);
}

void StatusFooter::setSampleRate (double hz)
{
    // Repeated pushes of the same rate stop here and rebuild no text.
    if (juce::approximatelyEqual (hz, sampleRate))
        return;
    sampleRate = hz;
    refreshReadout();
}

void StatusFooter::setCpuLoad (float percent)
{
    if (juce::approximatelyEqual (percent, cpuLoad))
        return;
    // The readout's text repaints it only when it changes; the warning colour has to say so itself.
    const bool warned = cpuLoad >= 70.0f;
    cpuLoad = percent;
    refreshReadout();
    // Going from 65 to 80 crosses the threshold and repaints; 80 to 85 keeps the colour and leaves
    // it to the text.
    if (warned != (cpuLoad >= 70.0f))
        statusReadout.repaint();
}

juce::String StatusFooter::sampleRateText (double hz)
{
    // 48000 gives 48, equal to its floor, so "48 kHz"; 44100 gives 44.1 and keeps one decimal.
    const double khz = hz / 1000.0;
    const bool whole = khz == std::floor (khz);
    return (whole ? juce::String ((juce::int64) khz) : juce::String (khz, 1)) + " kHz";
}

void StatusFooter::refreshReadout()
{
    const auto load = juce::String::formatted ("%.0f%%", (double) cpuLoad);
    statusReadout.setLabel ("CPU");
    statusReadout.setValueText (load);
    statusReadout.setTitle ("CPU load");
    const juce::String dot (juce::CharPointer_UTF8 (" \xc2\xb7 "));
    // With the defaults this reads "Audio ON · 48 kHz · CPU 0%".
    statusReadout.setHelpText ("Audio ON" + dot + sampleRateText (sampleRate) + dot + "CPU " + load);
}

juce::Rectangle<int> StatusFooter::getLfoChipBounds() const
{
    return sourceChips[0] != nullptr ? sourceChips[0]->getBounds() : juce::Rectangle<int>();
}

std::array<int, 5> StatusFooter::chipWidths (const std::array<juce::String, 5>& labels)
{
    std::array<int, 5> widths {};
    // Starts with the four 8 px gaps between five chips.
    int a = 32;
    for (size_t i = 0; i < widths.size(); ++i)
    {
        // Measured as drawn, in capitals.
        widths[i] = std::max (48, (int) std::ceil (tessik::type::font (tessik::type::style::caption).getStringWidthFloat (tessik::type::labelText (labels[i]))) + 18);
        a += widths[i];
    }
    // Spare width up to 440 is shared out, the remainder going one pixel each to the first chips.
    // Five 48 px chips make 272 with gaps, leaving 168: 33 each and 3 over, so 82, 82, 82, 81, 81.
    const int extra = std::max (0, 440 - a);
    for (size_t i = 0; i < widths.size(); ++i)
        widths[i] += extra / 5 + ((int) i < extra % 5 ? 1 : 0);
    return widths;
}

std::array<juce::Rectangle<int>, 5> StatusFooter::placeChips (const std::array<int, 5>& widths, int x, int y)
{
    std::array<juce::Rectangle<int>, 5> places;
    const int right = x + chipAreaWidth;
    int cursor = x;
    for (size_t i = 0; i < places.size(); ++i)
    {
        // A chip with no space left keeps an empty rectangle; one that would pass the right edge
        // is cut to the space that remains.
        const int space = right - cursor;
        if (space <= 0)
            continue;
        const int w = std::min (widths[i], space);
        places[i] = { cursor, y, w, 32 };
        cursor += w;
        // The gap is added when more than 8 px remain. With 6 left, the next chip starts at once
        // and takes those 6.
        if (i + 1 < places.size() && right - cursor > 8)
            cursor += 8;
    }
    return places;
}

void StatusFooter::resized()
{
    const int x = 0;
    const int y = (getHeight() - 32) / 2;
    // Integer division gives 108, so the tabs end at 540 and the last 4 px of the painted strip
    // stay free.
    const int cell = 544 / 5;
    FooterButton* screenOrder[] { &mainTab, &fxTab, &matrixTab, &performTab, &seqTab };
    for (int i = 0; i < 5; ++i)
        screenOrder[i]->setBounds (x + i * cell, y, cell, 32);

    std::array<juce::String, 5> labels;
    // Relies on every chip carrying an id from modSources, as makeSourceChip gives it, since the
    // lookup result is used directly.
    for (size_t i = 0; i < labels.size(); ++i)
        labels[i] = matrix::findModSource (sourceChips[i]->getSourceId())->chipLabel;
    const auto places = placeChips (chipWidths (labels), x + chipAreaOffset, y);
    for (size_t i = 0; i < places.size(); ++i)
        sourceChips[i]->setBounds (places[i]);

    statusReadout.setBounds (x + 1016, y, 200, 32);
    helpButton.setBounds (x + 1304, y, 32, 32);
}

void StatusFooter::paint (juce::Graphics& g)
{
    const float x = 0.0f;
    // Halved as an integer, like in resized, so the strip lands on the same pixel row as the tabs
    // at odd heights.
    const float y = (float) ((getHeight() - 32) / 2);
    g.setColour (widgetColour (ColourRole::surfaceRaised).withAlpha (0.18f));
    g.fillRoundedRectangle (x, y, 544.0f, 32.0f, 2.0f);
    g.setColour (token (Token::borderHair).withAlpha (0.38f));
    // Inset by half a pixel so that the 1 px outline falls on whole pixels inside the strip.
    g.drawRoundedRectangle (x + 0.5f, y + 0.5f, 543.0f, 31.0f, 2.0f, 1.0f);
    g.setColour (token (Token::borderHair).withAlpha (0.42f));
    for (const float sx : { 556.0f, 1004.0f, 1228.0f })
        g.fillRect (x + sx, y + 4.0f, 1.0f, 24.0f);
}
} // namespace quarlow::ui::widgets
