/*
 * Paints a macro's disc, track and value arc in that order, each over the one before. The caller
 * supplies the area, the value and the style, and no state is kept between calls.
 */
#include "MacroRing.h"

namespace quarlow::ui::widgets
{
namespace
{
// Radians clockwise from twelve o'clock: the ring runs from about -140.4 to +140.4 degrees,
// leaving its gap at the bottom.
constexpr float ringStart = -2.4504423f;
constexpr float ringSweep = 4.9008846f;

void strokeArc (juce::Graphics& g, juce::Point<float> centre, float radius, float from, float to, float width)
{
    juce::Path arc;
    arc.addCentredArc (centre.x, centre.y, radius, radius, 0.0f, from, to, true);
    g.strokePath (arc, juce::PathStrokeType (width, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}
} // namespace

void paintMacroRing (juce::Graphics& g, juce::Rectangle<float> area, float value, const MacroRingStyle& style)
{
    const auto radius = juce::jmin (area.getWidth(), area.getHeight()) / 2.0f - style.inset;
    if (radius <= 0.0f)
        return;

    const auto centre = area.getCentre();
    const auto set = value > style.threshold;
    const auto disc = 2.0f * radius + style.discExtra;

    g.setColour (style.fill);
    g.fillEllipse (juce::Rectangle<float> (disc, disc).withCentre (centre));

    g.setColour (set ? style.arc.withMultipliedAlpha (style.trackAlphaWhenSet) : style.track);
    strokeArc (g, centre, radius, ringStart, -ringStart, style.trackWidth);

    if (set)
    {
        g.setColour (style.arc);
        // The value is clamped so the arc cannot overrun the track; 0.5 gives an end angle of 0,
        // straight up.
        strokeArc (g, centre, radius, ringStart, juce::jlimit (0.0f, 1.0f, value) * ringSweep + ringStart, style.arcWidth);
    }
}
} // namespace quarlow::ui::widgets
