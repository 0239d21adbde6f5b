/*
 * Traces a five-pointed star as one closed path around the centre of the area, then fills or
 * strokes it.
 */
#include "BrowserPainting.h"

#include <cmath>

namespace quarlow::ui::views
{
void paintFavouriteStar (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour, bool filled)
{
    const float outer = juce::jmin (area.getWidth(), area.getHeight()) * 0.24f;
    const float inner = outer * 0.42f;
    const auto centre = area.getCentre();
    juce::Path star;
    for (int k = 0; k < 10; ++k)
    {
        // Each step turns 36 degrees from -90, so k = 0 points straight up. Even k land on the
        // outer radius and odd k on the inner, which makes the points and notches alternate.
        const float angle = (0.2f * static_cast<float> (k) - 0.5f) * juce::MathConstants<float>::pi;
        const float radius = (k % 2 == 0) ? outer : inner;
        const juce::Point<float> point (centre.x + radius * std::cos (angle), centre.y + radius * std::sin (angle));
        if (k == 0)
            star.startNewSubPath (point);
        else
            star.lineTo (point);
    }
    star.closeSubPath();
    g.setColour (colour);
    if (filled)
        g.fillPath (star);
    else
        g.strokePath (star, juce::PathStrokeType (1.4f));
}

} // namespace quarlow::ui::views
