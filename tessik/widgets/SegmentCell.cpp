/*
 * Paints a toggle button in layers and derives its starting width from its caption. Toggle state,
 * enablement and focus are read from the button at each paint, and hover and press are passed in,
 * so the cell keeps no state of its own.
 */
#include "SegmentCell.h"
#include "tessik/theme/FocusRing.h"
#include "tessik/theme/Theme.h"
#include "tessik/type/TypeScale.h"

#include <cmath>

namespace tessik::widgets
{
namespace
{
constexpr int captionStyle = tessik::type::style::label;
constexpr float cornerRadius = 2.0f;
} // namespace

SegmentCell::SegmentCell (const juce::String& caption) : juce::Button (caption)
{
    setButtonText (caption);
    setTitle (caption);
    setClickingTogglesState (true);
    setWantsKeyboardFocus (true);
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
    setSize (preferredWidth(), 44);
}

int SegmentCell::preferredWidth() const
{
    const auto width = tessik::type::font (captionStyle).getStringWidthFloat (getButtonText().toUpperCase());
    // Rounds up before adding 24: a 30.2 wide caption gives 31 + 24 = 55, while a 12 wide one
    // gives 36 and is raised to 44.
    return juce::jmax (44, (int) std::ceil (width) + 24);
}

void SegmentCell::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    using tessik::theme::ColourRole;
    const auto& theme = tessik::theme::activeTheme();
    const auto bounds = getLocalBounds().toFloat();
    const bool on = getToggleState();
    const bool enabled = isEnabled();

    // Hover strengthens the fill and outline of an off cell; an on cell keeps the same fill and
    // outline either way.
    g.setColour (on ? theme.colour (ColourRole::surfaceOverlay)
                    : theme.colour (ColourRole::surfaceRaised).withMultipliedAlpha (highlighted ? 1.0f : 0.65f));
    g.fillRoundedRectangle (bounds, cornerRadius);

    if (down)
    {
        g.setColour (juce::Colours::black.withAlpha (0.16f));
        g.fillRoundedRectangle (bounds, cornerRadius);
    }

    g.setColour (on ? theme.colour (ColourRole::textPrimary).withAlpha (0.78f)
                    : theme.colour (ColourRole::borderSubtle).withAlpha (highlighted ? 0.85f : 0.55f));
    // Half a pixel in on each side keeps the whole 1 pixel stroke inside the bounds. The clamps
    // stop a cell less than 1 pixel wide or high from giving a negative size.
    g.drawRoundedRectangle (bounds.getX() + 0.5f, bounds.getY() + 0.5f, juce::jmax (0.0f, bounds.getWidth() - 1.0f),
                            juce::jmax (0.0f, bounds.getHeight() - 1.0f), cornerRadius, 1.0f);

    // A disabled cell is darkened and gets no focus ring, even if it still holds the focus.
    if (! enabled)
    {
        g.setColour (juce::Colours::black.withAlpha (0.4f));
        g.fillRoundedRectangle (bounds, cornerRadius);
    }
    else if (hasKeyboardFocus (false))
    {
        tessik::theme::paintFocusRing (g, bounds, 0, cornerRadius);
    }

    // The caption goes on last, so neither the press shade nor the disabled shade darkens it.
    const auto colour = ! enabled ? theme.colour (ColourRole::textDisabled)
                        : (on || highlighted) ? theme.colour (ColourRole::textPrimary)
                                              : theme.colour (ColourRole::textMuted);
    tessik::type::drawText (g, captionStyle, tessik::type::labelText (getButtonText()), getLocalBounds(), colour, juce::Justification::centred);
}
} // namespace tessik::widgets
