/*
 * Draws the numeric field in the layout its kind selects and records, while doing so, where the
 * value text and the track landed. paint() first lays down the surface and state frames, then
 * builds the value text and measures it, because that width decides how much room the label, dots
 * and track get. Kinds 1, 2 and 4 place the value beside what paintLabelAndDots() drew; kinds 4
 * and 5 work out their own track geometry and share paintTrack(). The geometry that
 * getValueTextBounds() and getTrack() hand out is a by-product of this painting, so a layout
 * change here also moves those areas.
 */
#include "ValueText.h"
#include "ScrubField.h"
#include "tessik/theme/FocusRing.h"
#include "tessik/theme/Theme.h"
#include "tessik/type/TypeScale.h"
#include "tessik/theme/ControlSurface.h"
#include "tessik/theme/EditFieldFrame.h"

namespace tessik::widgets
{
namespace
{
using tessik::theme::ColourRole;


// Rounds up, so a box of this width is never a fraction of a pixel too narrow: 30.2 gives 31.
int textWidth (int style, const juce::String& text)
{
    return (int) std::ceil (tessik::type::font (style).getStringWidthFloat (text));
}
} // namespace

// Draws the label at the left of the content row and the source dots after it; returns where
// they end (the label is always followed by a gap).
int ScrubField::paintLabelAndDots (juce::Graphics& g, juce::Rectangle<int> c, const std::vector<SourceDot>& dots, int maxLabelWidth)
{
    const auto& theme = tessik::theme::activeTheme();
    const auto shownLabel = tessik::type::labelText (label);
    // The room may arrive negative when the value alone overfills the row; the label then gets
    // zero width.
    const int labelWidth = juce::jmin (textWidth (13, shownLabel), juce::jmax (maxLabelWidth, 0));
    tessik::type::drawText (g, tessik::type::style::caption, shownLabel, { c.getX(), c.getY(), juce::jmax (labelWidth, 0), c.getHeight() },
                            theme.colour (ColourRole::textMuted), juce::Justification::centredLeft);

    const float m = (float) c.getY() + (float) c.getHeight() / 2.0f;
    // The first dot starts 5 px after the label. Dots are 3.5 px wide and advance by 5.5, which
    // leaves 2 px between them. The width estimate in paint() relies on these numbers, so change
    // both together.
    float u = (float) (c.getX() + labelWidth) + 5.0f;
    const int n = (int) dots.size();
    for (int i = 0; i < juce::jmin (n, 3); ++i)
    {
        g.setColour (dots[(size_t) i].colour);
        g.fillEllipse (u, m - 1.75f, 3.5f, 3.5f);
        u += 5.5f;
    }

    // Beyond three sources the rest become a count: five sources give three dots and "+2".
    if (n > 3)
    {
        const auto extra = "+" + juce::String (n - 3);
        const int x = (int) std::floor (u) + 2;
        const int w = textWidth (13, extra);
        tessik::type::drawText (g, tessik::type::style::caption, extra, { x, c.getY(), w, c.getHeight() }, theme.colour (ColourRole::indicatorModulation),
                                juce::Justification::centredLeft);
        return x + w;
    }
    // With no dots this is the label's end plus the 5 px gap, rounded down.
    return (int) std::floor (u);
}

// Takes finished rectangles and a thumb centre, so it serves the horizontal and the vertical track
// alike. The fill goes over the track and the thumb over both.
void ScrubField::paintTrack (juce::Graphics& g, juce::Rectangle<float> track, juce::Rectangle<float> fill, juce::Point<float> thumb)
{
    const auto& theme = tessik::theme::activeTheme();
    // Track and fill stand out from the card at 3 : 1 or more: the hairline colour at 62 % did not
    // reach 2 : 1, nor the display accent at 74 % in the darkest looks.
    g.setColour (theme.colour (ColourRole::textMuted).withAlpha (0.72f));
    g.fillRoundedRectangle (track, 1.0f);

    const bool lively = hovered || dragging;
    const auto colour = theme.colour (isEnabled() ? ColourRole::accentDisplay : ColourRole::textDisabled);
    g.setColour (colour);
    g.fillRoundedRectangle (fill, 1.0f);
    // The thumb grows by 1 px under the pointer or during a drag.
    const float radius = lively ? 5.0f : 4.0f;
    g.fillEllipse (thumb.x - radius, thumb.y - radius, 2.0f * radius, 2.0f * radius);
}

void ScrubField::paint (juce::Graphics& g)
{
    const auto& theme = tessik::theme::activeTheme();
    const auto local = getLocalBounds();
    const int x = local.getX(), y = local.getY(), w = local.getWidth(), h = local.getHeight();

    // Cleared first, because some paths below set no track: kinds 0 to 3, and kind 4 when the
    // value leaves no room. A track from an earlier paint would otherwise stay behind.
    valueTextBounds = {};
    track = {};

    if (kind != 5 && ! editing)
    {
        tessik::theme::SurfaceState state;
        state.hovered = hovered;
        state.pressed = dragging;
        state.focused = hasKeyboardFocus (false);
        state.enabled = isEnabled();
        state.routeHint = sourceHighlightOn;
        state.routeTarget = dropHover;
        state.engaged = midiLearnActive;
        state.variant = tessik::theme::SurfaceVariant::scrubValue;
        state.component = this;
        tessik::theme::paintControlSurface (g, local.toFloat(), state);
    }

    // A hovering drop wins over the plain source highlight. For the latter, a colour with zero
    // alpha, such as the initial transparent black, is replaced by a fixed blue, and other colours
    // are made opaque.
    if (dropHover)
        tessik::theme::paintEditFieldFrame (g, local.toFloat(), sourceHighlightColour, true, false, 2.0f);
    else if (sourceHighlightOn)
        tessik::theme::paintEditFieldFrame (g, local.toFloat(),
                                          sourceHighlightColour.getAlpha() == 0 ? juce::Colour (85, 185, 255)
                                                                                : sourceHighlightColour.withAlpha (1.0f),
                                          false, false, 2.0f);

    if (midiLearnActive)
    {
        // The phase counts in whole cycles, and the wave runs from 0 to 1. The ring's opacity
        // factor is therefore 0.75 at phase 0, 1 at 0.25 and 0.5 at 0.75, so the ring never fades
        // out entirely.
        const float wave = 0.5f + 0.5f * std::sin (juce::MathConstants<float>::twoPi * pulsePhase);
        g.setColour (theme.colour (ColourRole::accentPrimary).withMultipliedAlpha (0.5f + 0.5f * wave));
        g.drawRoundedRectangle ((float) x + 0.5f, (float) y + 0.5f, (float) juce::jmax (w - 1, 0), (float) juce::jmax (h - 1, 0), 2.0f,
                                2.0f);
    }

    const double value = getValue();
    // Called without a check, so valueFormatter must always hold a function; an empty
    // std::function would throw here.
    auto text = valueFormatter (value);
    // A value whose text rounds to zero shows no sign: "+0°" beside a "0°" just below zero.
    if (bipolar && value > 0.0 && ! text.startsWith ("+") && text.containsAnyOf ("123456789"))
        text = "+" + text;
    // Added after the sign test, which looks at the start of the text; a prefix put there earlier
    // would hide a sign the formatter had already written.
    if (describe)
        text = modulatedValuePrefix() + text;
    const auto valueColour = ! isEnabled() ? theme.colour (ColourRole::textDisabled)
                             : describe    ? theme.colour (ColourRole::indicatorModulation)
                                           : theme.colour (ColourRole::textPrimary);
    // Measured once the sign and prefix are in place, since the layouts below reserve exactly this
    // width.
    const int W = textWidth (6, text);
    const auto muted = theme.colour (ColourRole::textMuted);

    const juce::Rectangle<int> content (x + 8, y, juce::jmax (w - 16, 0), juce::jmax (h, 0));
    const int cx = content.getX(), cy = content.getY(), cw = content.getWidth(), ch = content.getHeight();

    std::vector<SourceDot> dots;
    if (describe && sourceDotProvider)
        dots = sourceDotProvider();

    // The slider's own mapping, so the thumb follows any skew of the range. The clamp keeps it on
    // the track.
    const double p = juce::jlimit (0.0, 1.0, valueToProportionOfLength (value));

    // The area that remains after the label and its dots (kinds 1, 2 and 4). A narrow field keeps
    // its value whole: the dots go first (the value's bullet still says it is modulated), then the
    // label narrows.
    auto afterLabel = [&]
    {
        // Without a label the dots are not drawn either, and the value gets the whole row.
        if (label.isEmpty())
            return content;
        // Reserves 6 px a dot against the 5.5 drawn, so three dots count as 5 + 18 = 23 px while
        // they end at 21.5.
        const int dotsWidth = dots.empty() ? 0 : 5 + 6 * juce::jmin ((int) dots.size(), 3)
                                                     + (dots.size() > 3 ? 2 + textWidth (13, "+" + juce::String ((int) dots.size() - 3)) : 0);
        // With 100 px of content and a 40 px value, 52 px remain. A 30 px label with two dots
        // needs 47 and fits; with three dots it needs 53, so the dots are dropped and the label
        // keeps its 30 px.
        const int labelRoom = cw - W - 8;
        const bool roomForDots = textWidth (13, label.toUpperCase()) + dotsWidth <= labelRoom;
        const int end = paintLabelAndDots (g, content, roomForDots ? dots : std::vector<SourceDot>(), labelRoom);
        return content.withTrimmedLeft (juce::jmin (cw, end - cx + 8));
    };

    switch (kind)
    {
        case 0:
            valueTextBounds = { cx + cw / 2 - W / 2, cy, W, ch };
            valueJustification = juce::Justification::centred;
            tessik::type::drawText (g, tessik::type::style::value, text, content, valueColour, juce::Justification::centred);
            break;

        case 1:
        case 2:
        {
            const auto area = afterLabel();
            tessik::type::drawText (g, tessik::type::style::value, text, area, valueColour, juce::Justification::centredRight);
            valueTextBounds = { area.getRight() - W, cy, W, ch };
            valueJustification = juce::Justification::right;
            break;
        }

        case 3:
        {
            // The label takes up to 20 px at the top and the value the rest, so a field of 20 px
            // or less leaves the value no height.
            const int r = juce::jmin (ch, 20);
            tessik::type::drawText (g, tessik::type::style::caption, tessik::type::labelText (label), { cx, cy, cw, r }, muted, juce::Justification::centred);
            valueTextBounds = { cx, cy + r, cw, ch - r };
            valueJustification = juce::Justification::centred;
            tessik::type::drawText (g, tessik::type::style::value, text, valueTextBounds, valueColour, juce::Justification::centred);
            break;
        }

        case 4:
        {
            const auto area = afterLabel();
            const int ax = area.getX(), aw = area.getWidth();
            const int v = juce::jmin (aw, W);
            valueTextBounds = { ax + aw - v, cy, v, ch };
            valueJustification = juce::Justification::right;
            tessik::type::drawText (g, tessik::type::style::value, text, valueTextBounds, valueColour, juce::Justification::centredRight);

            // What is left of the value, less a gap of up to 8 px. At zero nothing is drawn and
            // the track stays empty.
            const int t = aw - v - juce::jmin (aw - v, 8);
            if (t > 0 && ch > 0)
            {
                // The line is inset 4 px at both ends, the resting thumb's radius. With 100 px of
                // area and a 30 px value, t is 62 and k is 54. At p = 0.25 the thumb stands 13.5
                // px along; a bipolar fill runs from there to the middle at 27, a unipolar one
                // from 0 to 13.5.
                const float k = (float) juce::jmax (t - 8, 0);
                const float l = (float) ax + 4.0f;
                const float m = (float) cy + (float) ch / 2.0f;
                const float q = l + k * (float) p;
                const float from = bipolar ? juce::jmin (q, l + k / 2.0f) : l;
                const float to = bipolar ? juce::jmax (q, l + k / 2.0f) : q;
                track = { { l, m }, { l + k, m } };
                paintTrack (g, { l, m - 1.0f, k, 2.0f }, { from, m - 1.0f, to - from, 2.0f }, { q, m });
            }
            break;
        }

        case 5:
        {
            // This kind draws no control surface, which would carry the focus ring.
            tessik::theme::paintFocusRingIfFocused (g, local.toFloat().reduced (1.0f), *this, 0, 4.0f);
            // Kind 5 stacks the value row, the track and the label from top to bottom, with 4 px
            // free above and below.
            const int rowHeight = juce::jmin (juce::jmax (h - 8, 0), 24);
            valueTextBounds = { x, y + 4, juce::jmax (w, 0), rowHeight };
            valueJustification = juce::Justification::centred;
            tessik::type::drawText (g, tessik::type::style::value, text, valueTextBounds, valueColour, juce::Justification::centred);

            const int s = y + 4 + rowHeight;
            int a = juce::jmax (h - 8, 0) - rowHeight;
            if (label.isNotEmpty())
            {
                const int labelRow = juce::jmin (a, 24);
                tessik::type::drawText (g, tessik::type::style::caption, tessik::type::labelText (label), { x, s + a - labelRow, juce::jmax (w, 0), labelRow }, muted,
                                        juce::Justification::centred);
                a -= labelRow;
            }

            // For a labelled field 120 px high at y = 0, the value row ends at 28, the label
            // starts at 92 and the track runs from 32 to 88, so k is 56.
            const float k = (float) juce::jmax (a - 8, 0);
            const float z = (float) s + 4.0f;
            const float n = (float) x + (float) juce::jmax (w, 0) / 2.0f;
            // Y grows downwards, so the proportion is subtracted from the bottom end: in that
            // example p = 0.25 puts the thumb at 74.
            const float q = z + k - k * (float) p;
            const float from = bipolar ? juce::jmin (q, z + k / 2.0f) : q;
            const float to = bipolar ? juce::jmax (q, z + k / 2.0f) : z + k;
            // The minimum is the lower end. proportionAt() measures from minimum to maximum, so
            // swapping them would turn the control upside down.
            track = { { n, z + k }, { n, z } };
            paintTrack (g, { n - 1.0f, z, 2.0f, k }, { n - 1.0f, from, 2.0f, to - from }, { n, q });
            break;
        }

        default:
            break;
    }

    // The kinds without a track get a thin accent line along the bottom edge, twice as strong
    // while hovered or dragged.
    if (kind != 4 && kind != 5)
    {
        g.setColour (theme.colour (ColourRole::accentDisplay).withAlpha (hovered || dragging ? 0.68f : 0.34f));
        g.fillRoundedRectangle ((float) x + 6.0f, (float) (y + h) - 2.0f, (float) juce::jmax (w - 12, 0), 1.0f, 0.5f);
    }
}
} // namespace tessik::widgets
