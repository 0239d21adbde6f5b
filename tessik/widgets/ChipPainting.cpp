/*
 * Draws chips from a plain description and keeps nothing between calls. paintChip lays down the
 * themed surface and the decoration for the chip's kind, then places label and value in the width
 * the decoration leaves free. The reserves in paintChip and the pixel offsets in the decoration
 * painters therefore belong together and have to change together.
 */
#include "ChipPainting.h"
#include "tessik/theme/Theme.h"
#include "tessik/theme/ControlSurface.h"

namespace tessik::widgets
{
namespace
{
using tessik::theme::ColourRole;

tessik::theme::SurfaceVariant variantFor (const ChipPaintSpec& s)
{
    using V = tessik::theme::SurfaceVariant;
    using S = ChipPaintSpec;
    // The style is tested before the kind, so a toggle chip in this style gets the status surface
    // while paintChip still draws its switch.
    if (s.chipStyle == S::alternateSurfaceStyle)
        return V::statusChip;
    switch (s.kind)
    {
        case S::toggleChip: return V::toggle;
        case S::readoutChip: return V::readout;
        default: return V::scrubValue;
    }
}

void paintValueUnderline (juce::Graphics& g, juce::Rectangle<int> b, const ChipPaintSpec& s)
{
    // The order sets the priority: disabled beats pressed, and pressed beats hover and focus.
    const float alpha = ! s.enabled ? 0.1f : s.pressed ? 0.68f : (s.hovered || s.focused) ? 0.44f : 0.18f;
    g.setColour (tessik::theme::activeTheme().colour (ColourRole::accentDisplay).withAlpha (alpha));
    g.fillRoundedRectangle ((float) b.getX() + 8.0f, (float) b.getBottom() - 3.0f, juce::jmax (0.0f, (float) b.getWidth() - 16.0f), 1.0f,
                            0.5f);

    if (s.hovered || s.pressed || s.focused)
    {
        const float length = s.pressed ? 4.0f : 3.0f;
        // Three ticks, two pixels apart: with the right edge at 100 they stand at x 88, 91 and 94.
        // At 3 pixels tall they end one pixel above the underline; pressed, at 4, they reach it.
        for (int offset : { 12, 9, 6 })
            g.fillRect ((float) (b.getRight() - offset), (float) b.getBottom() - 7.0f, 1.0f, length);
    }
}
} // namespace

void paintInsetChipDecoration (juce::Graphics& g, juce::Rectangle<int> bounds, juce::Colour accent, juce::Colour border,
                               bool hovered, bool pressed, bool focused, bool enabled)
{
    // The sizes stop at zero, so a chip narrower or lower than 6 pixels gives an empty well and
    // not a negative one.
    const juce::Rectangle<float> r ((float) bounds.getX() + 3.0f, (float) bounds.getY() + 3.0f,
                                    juce::jmax (0.0f, (float) bounds.getWidth() - 6.0f), juce::jmax (0.0f, (float) bounds.getHeight() - 6.0f));
    const bool lively = hovered || pressed || focused;

    g.setColour (juce::Colours::black.withAlpha (! enabled ? 0.1f : pressed ? 0.28f : 0.2f));
    g.fillRoundedRectangle (r, 2.0f);
    g.setColour (juce::Colours::black.withAlpha (enabled ? 0.38f : 0.16f));
    g.drawRoundedRectangle (r, 2.0f, 1.0f);

    g.setColour (juce::Colours::white.withAlpha (! enabled ? 0.025f : lively ? 0.11f : 0.055f));
    g.fillRect (r.getX() + 2.0f, r.getY() + 1.0f, juce::jmax (0.0f, r.getWidth() - 4.0f), 1.0f);

    const float m = ! enabled ? 0.12f : lively ? 0.58f : 0.26f;
    // The two handle lines land 11 and 8 pixels left of the chip's right edge, inside the 20
    // pixels (8 padding, 12 reserve) that paintChip keeps free of text.
    const float handleX = r.getRight() - 8.0f;
    g.setColour (accent.withAlpha (m));
    g.fillRect (handleX, r.getCentreY() - 5.0f, 1.0f, 10.0f);
    g.setColour (border.withAlpha (0.72f * m));
    g.fillRect (handleX + 3.0f, r.getCentreY() - 4.0f, 1.0f, 8.0f);
}

void paintChipSwitch (juce::Graphics& g, juce::Rectangle<int> bounds, juce::Colour accent, juce::Colour border, bool on,
                      bool hoveredOrPressed, bool enabled)
{
    const float tx = (float) bounds.getRight() - 26.0f;
    const float ty = bounds.toFloat().getCentreY() - 5.0f;

    if (on)
        g.setColour (accent.withAlpha (enabled ? 0.72f : 0.24f));
    else
        g.setColour (border.withAlpha (! enabled ? 0.12f : hoveredOrPressed ? 0.34f : 0.2f));
    g.fillRoundedRectangle (tx, ty, 20.0f, 10.0f, 5.0f);

    if (! on)
    {
        g.setColour (border.withAlpha (! enabled ? 0.14f : hoveredOrPressed ? 0.42f : 0.28f));
        // Inset by half a pixel so that the one-pixel stroke stays within the 20 by 10 track
        // filled above.
        g.drawRoundedRectangle (tx + 0.5f, ty + 0.5f, 19.0f, 9.0f, 5.0f, 1.0f);
    }

    // The knob's centre is 5 pixels from either end of the track; with a radius of 3.5 that leaves
    // a rim of 1.5 pixels all round.
    const float knobX = tx + (on ? 15.0f : 5.0f);
    g.setColour (juce::Colours::white.withAlpha (! enabled ? 0.24f : on ? 0.9f : 0.62f));
    g.fillEllipse (knobX - 3.5f, ty + 5.0f - 3.5f, 7.0f, 7.0f);
}

void paintChip (juce::Graphics& g, juce::Rectangle<int> bounds, const ChipPaintSpec& s)
{
    const auto& theme = tessik::theme::activeTheme();

    if (s.drawSurface)
    {
        tessik::theme::SurfaceState state;
        state.hovered = s.hovered;
        state.pressed = s.pressed;
        state.on = s.on;
        state.focused = s.focused;
        state.enabled = s.enabled;
        state.variant = variantFor (s);
        tessik::theme::paintControlSurface (g, bounds.toFloat(), state);

        const auto accentDisplay = theme.colour (ColourRole::accentDisplay);
        const auto border = theme.colour (ColourRole::borderSubtle);
        if (s.kind == ChipPaintSpec::valueChip && s.chipStyle == ChipPaintSpec::insetStyle)
            paintInsetChipDecoration (g, bounds, accentDisplay, border, s.hovered, s.pressed, s.focused, s.enabled);
        else if (s.kind == ChipPaintSpec::valueChip)
            paintValueUnderline (g, bounds, s);
        else if (s.kind == ChipPaintSpec::toggleChip)
            paintChipSwitch (g, bounds, theme.colour (ColourRole::accentPrimary), border, s.on, s.hovered || s.pressed, s.enabled);
    }

    // Takes 8 pixels of padding off each side; a chip of 16 pixels or less has no text width left.
    const int areaWidth = bounds.getWidth() < 17 ? 0 : bounds.getWidth() - 16;
    // Keeps the text clear of the decoration. A toggle chip 120 wide leaves 120 - 16 - 26 = 78
    // pixels, ending at 86, while its switch starts at 94. A readout chip has no decoration and
    // reserves nothing.
    const int reserve = s.kind == ChipPaintSpec::valueChip    ? (s.chipStyle == ChipPaintSpec::insetStyle ? 12 : 16)
                        : s.kind == ChipPaintSpec::toggleChip ? 26
                                                              : 0;
    auto area = juce::Rectangle<int> (bounds.getX() + 8, bounds.getY(), juce::jmax (0, areaWidth - reserve), bounds.getHeight());

    if (s.label.isNotEmpty())
    {
        const auto text = s.label.toUpperCase();
        const int textWidth = (int) std::ceil (tessik::type::font (tessik::type::style::captionCompact).getStringWidthFloat (text));
        // A long label gives way to the value: in an area of 78 it gets at most 62, and after the
        // gap of 8 the value still has 8. The measured width is rounded up so that a fraction of a
        // pixel does not squeeze the text.
        const int boxWidth = juce::jmin (textWidth, juce::jmax (0, area.getWidth() - 16), area.getWidth());
        tessik::type::drawText (g, tessik::type::style::captionCompact, text, area.removeFromLeft (boxWidth),
                                theme.colour (s.enabled ? ColourRole::textMuted : ColourRole::textDisabled),
                                juce::Justification::centredLeft);
        area.removeFromLeft (juce::jmin (8, area.getWidth()));
    }

    // The switch already shows the state, so a cramped value is dropped. With 78 pixels to share,
    // a label 22 wide leaves exactly 48 and the value is drawn; at 23 it is not.
    if (s.kind == ChipPaintSpec::toggleChip && area.getWidth() < 48)
        return;

    const auto valueColour = s.hasValueColour ? s.valueColour
                                              : theme.colour (s.enabled ? ColourRole::textPrimary : ColourRole::textDisabled);
    // Labels are set in capitals; a value keeps its own case, as its unit's symbol needs ("dB", "ms", "kHz").
    tessik::type::drawText (g, s.valueTextStyle, s.valueText, area, valueColour, juce::Justification::centredRight);
}
} // namespace tessik::widgets
