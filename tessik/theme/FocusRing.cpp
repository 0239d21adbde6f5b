/*
 * Draws the keyboard focus ring in the active theme's colour, as an ellipse or a rounded
 * rectangle.
 */
#include "FocusRing.h"
#include "Theme.h"

namespace tessik::theme
{
void paintFocusRing (juce::Graphics& g, const juce::Rectangle<float>& bounds, int shape, float cornerRadius)
{
    // The 2 pixel line is centred on this rectangle, so it covers the outermost 2 pixels of the
    // bounds and doesn't spill outside. Bounds 2 pixels wide or less leave no ring.
    const auto ring = bounds.reduced (1.0f);
    if (ring.getWidth() <= 0.0f || ring.getHeight() <= 0.0f || shape < 0 || shape > 2)
        return;

    constexpr float lineWidth = 2.0f;
    g.setColour (activeTheme().colour (ColourRole::borderFocus));
    if (shape == 1)
        g.drawEllipse (ring, lineWidth);
    else
        g.drawRoundedRectangle (ring, shape == 2 ? ring.getHeight() * 0.5f : cornerRadius, lineWidth);
}

void paintFocusRingIfFocused (juce::Graphics& g, const juce::Rectangle<float>& bounds, const juce::Component& component,
                              int shape, float cornerRadius)
{
    if (component.hasKeyboardFocus (false))
        paintFocusRing (g, bounds, shape, cornerRadius);
}
} // namespace tessik::theme
