/*
 * Paints a control surface for the button's state and lets a supplied painter draw the icon on it
 * in the colour that the same state gives.
 */
#include "IconButton.h"
#include "ButtonTextColour.h"
#include "tessik/theme/ControlSurface.h"

namespace tessik::widgets
{
IconButton::IconButton (juce::String name, svg_icon::IconPainter painter) : juce::Button (name), iconPainter (std::move (painter))
{
    setWantsKeyboardFocus (true);
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
    setTitle (name);
    setTooltip (name);
}

void IconButton::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    auto state = buttonSurfaceState (*this, highlighted, down, tessik::theme::SurfaceVariant::iconCommand);
    state.on = getToggleState();
    tessik::theme::paintControlSurface (g, getLocalBounds().toFloat(), state);

    if (! iconPainter)
        return;

    const auto bounds = getLocalBounds().toFloat();
    // A 4 px margin on each side: a 24 px wide button leaves 16 for the icon, and one narrower
    // than 8 leaves 0, not a negative width.
    const juce::Rectangle<float> iconArea (bounds.getX() + 4.0f, bounds.getY() + 4.0f, juce::jmax (0.0f, bounds.getWidth() - 8.0f),
                                           juce::jmax (0.0f, bounds.getHeight() - 8.0f));
    iconPainter (g, iconArea, buttonTextColour (state, 0));
}
} // namespace tessik::widgets
