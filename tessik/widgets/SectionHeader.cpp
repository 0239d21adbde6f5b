/*
 * Draws a header row whose geometry is worked out afresh at every paint: layout() derives the
 * rectangles from the current bounds, texts and style, and paint() fills them. No rectangle is
 * cached, so the setters just store their value and ask for a repaint.
 */
#include "SectionHeader.h"
#include "tessik/theme/FocusRing.h"
#include "tessik/theme/Theme.h"
#include "tessik/type/TypeScale.h"

#include <cmath>

namespace tessik::widgets
{
SectionHeader::SectionHeader()
{
    setSize (420, 44);
    setWantsKeyboardFocus (true);
}

void SectionHeader::setTitle (juce::String newTitle)
{
    title = std::move (newTitle);
    // Also hands the text to the component's accessibility title. The qualified name is needed: an
    // unqualified setTitle would call this method again.
    juce::Component::setTitle (title);
    repaint();
}

void SectionHeader::setSubtitle (juce::String newSubtitle)
{
    subtitle = std::move (newSubtitle);
    repaint();
}

void SectionHeader::setTextStyle (int newStyle)
{
    if (textStyle == newStyle)
        return;
    textStyle = newStyle;
    repaint();
}

SectionHeader::Layout SectionHeader::layout() const
{
    Layout result;
    auto bounds = getLocalBounds();
    result.row = bounds.removeFromTop (juce::jmin (48, bounds.getHeight()));
    auto titleArea = result.row;

    if (subtitle.isNotEmpty())
    {
        // Rounds up, then adds 4 spare pixels. In a 420 wide row a 95.3 wide subtitle needs 96 + 4
        // = 100 and takes x 320 to 420; a longer one stops at half the row, 210, so the title
        // keeps some room.
        const int needed = (int) std::ceil (tessik::type::font (tessik::type::style::caption).getStringWidthFloat (subtitle)) + 4;
        const int width = juce::jmin (needed, result.row.getWidth() / 2, result.row.getWidth());
        result.subtitle = titleArea.removeFromRight (width);
        titleArea.removeFromRight (juce::jmin (titleArea.getWidth(), 4));
    }

    if (textStyle == tessik::type::style::title && title.isNotEmpty())
    {
        // Centred on the row's height: in a 44 high row the top is (44 - 7) / 2 = 18.5. The title
        // then starts 4 pixels further right.
        result.marker = { (float) titleArea.getX(), (float) result.row.getY() + (float) (result.row.getHeight() - 7) / 2.0f, 1.0f, 7.0f };
        titleArea.removeFromLeft (juce::jmin (titleArea.getWidth(), 4));
    }

    result.title = titleArea;
    return result;
}

void SectionHeader::paint (juce::Graphics& g)
{
    using tessik::theme::ColourRole;
    const auto& theme = tessik::theme::activeTheme();
    const auto parts = layout();

    if (! parts.subtitle.isEmpty())
        tessik::type::drawText (g, tessik::type::style::caption, subtitle, parts.subtitle, theme.colour (ColourRole::textMuted), juce::Justification::centredRight);

    if (! parts.marker.isEmpty())
    {
        g.setColour (theme.colour (ColourRole::borderSubtle).withAlpha (0.28f));
        g.fillRoundedRectangle (parts.marker, 1.0f);
    }

    tessik::type::drawText (g, textStyle, title, parts.title,
                            theme.colour (textStyle == tessik::type::style::title ? ColourRole::textPrimary : ColourRole::textMuted),
                            juce::Justification::centredLeft);
    tessik::theme::paintFocusRingIfFocused (g, parts.row.toFloat().reduced (1.0f), *this, 0, 4.0f);
}
} // namespace tessik::widgets
