/*
 * Shades control surfaces as if the shared wellLight shone on them. wellShadingFor finds where a
 * surface lies relative to the light, computeWellShading turns that into a gradient line with its
 * colours, and paintWellShading draws it; paintWellTexture runs the whole chain. Because the
 * shading is a plain value worked out before painting, it can also go into a cache key. A shading
 * that is not active paints nothing.
 */
#include "WellTexture.h"

namespace tessik::theme
{
WellLight wellLight;

namespace
{
// Moves each channel the fraction t of the way to the target: 100 towards 255 by 0.16 is 124.8,
// rounded to 125. The base's alpha is dropped, so the result is opaque.
juce::Colour mix (juce::Colour base, juce::Colour target, float t)
{
    auto channel = [t] (juce::uint8 from, juce::uint8 to)
    {
        const float value = static_cast<float> (from) + (static_cast<float> (to) - static_cast<float> (from)) * t;
        return static_cast<juce::uint8> (juce::jlimit (0, 255, juce::roundToInt (value)));
    };
    return juce::Colour (channel (base.getRed(), target.getRed()), channel (base.getGreen(), target.getGreen()),
                         channel (base.getBlue(), target.getBlue()));
}
} // namespace

WellShading computeWellShading (const WellLight& light, juce::Point<float> lightInComponent, float distance,
                                const juce::Rectangle<float>& bounds, juce::Colour base, bool recessed, float amount)
{
    WellShading shading;
    if (! light.enabled || light.intensity <= 0.0f || amount <= 0.0f || bounds.isEmpty())
        return shading;

    // Fades linearly with distance but not below 0.35, so far surfaces keep some shading. With a
    // range of 400, a distance of 100 gives 0.75, and 300 gives 0.25, raised to 0.35.
    const float falloff = juce::jlimit (0.35f, 1.0f, 1.0f - distance / juce::jmax (light.range, 1.0f));
    const float strength = juce::jlimit (0.0f, 1.0f, light.intensity) * falloff * juce::jlimit (0.0f, 1.0f, amount);
    // Written as a negated test so that a NaN strength also ends here.
    if (! (strength > 0.0f))
        return shading;

    const auto centre = bounds.getCentre();
    auto direction = lightInComponent - centre;
    const float length = direction.getDistanceFromOrigin();
    // A light right over the centre has no direction and would divide by almost zero, so it counts
    // as shining from above.
    direction = length < 0.001f ? juce::Point<float> (0.0f, -1.0f) : direction / length;

    // Half the length of the bounds projected on the light's direction, so the gradient line spans
    // the surface out to its corners. For 100 by 40 and direction (0.6, -0.8) it is 30 + 16 = 46.
    const float halfExtent = std::abs (direction.x) * bounds.getWidth() * 0.5f + std::abs (direction.y) * bounds.getHeight() * 0.5f;

    shading.active = true;
    shading.strength = strength;
    shading.start = centre + direction * halfExtent;
    shading.end = centre - direction * halfExtent;

    if (recessed)
    {
        // The start lies on the side facing the light. A recessed surface is dark there and light
        // at the far side, the reverse of a raised one, which makes it look sunken.
        shading.fillStart = mix (base, juce::Colours::black, 0.12f * strength);
        shading.fillEnd = mix (base, juce::Colours::white, 0.16f * strength);
        shading.rimStart = juce::Colours::black.withAlpha (0.32f * strength);
        shading.rimEnd = juce::Colours::transparentBlack;
    }
    else
    {
        shading.fillStart = mix (base, juce::Colours::white, 0.16f * strength);
        shading.fillEnd = mix (base, juce::Colours::black, 0.18f * strength);
        shading.rimStart = juce::Colours::white.withAlpha (0.42f * strength);
        shading.rimEnd = juce::Colours::black.withAlpha (0.3f * strength);
    }
    return shading;
}

WellShading wellShadingFor (const juce::Component& component, const juce::Rectangle<float>& bounds, juce::Colour base,
                            bool recessed, float amount)
{
    const auto& light = wellLight;
    if (! light.enabled || light.intensity <= 0.0f || amount <= 0.0f || bounds.isEmpty())
        return {};

    auto* top = component.getTopLevelComponent();
    // A component without a parent is its own top level and gets no shading.
    if (top == nullptr || top == &component)
        return {};

    // Distance is measured in the top-level component's coordinates, where wellLight is placed,
    // but the gradient needs the light in the component's own.
    const auto centreInTop = top->getLocalPoint (&component, bounds.getCentre());
    const float distance = centreInTop.getDistanceFrom (light.position);
    const auto lightInComponent = component.getLocalPoint (top, light.position);
    return computeWellShading (light, lightInComponent, distance, bounds, base, recessed, amount);
}

// Bounds, corner radius, base and recessed also shape the painted result but are not in the
// shading, so a cache key needs them added separately.
void addToKey (PixelCache::Key& key, const WellShading& shading)
{
    key.add (shading.active ? 1.0 : 0.0).add (shading.strength).add (shading.start).add (shading.end);
    key.add (shading.fillStart).add (shading.fillEnd).add (shading.rimStart).add (shading.rimEnd);
}

void paintWellShading (juce::Graphics& g, const WellShading& shading, const juce::Rectangle<float>& bounds, float cornerRadius,
                       juce::Colour base, bool recessed)
{
    if (! shading.active)
        return;

    juce::ColourGradient fill (shading.fillStart, shading.start, shading.fillEnd, shading.end, false);
    // Pins the middle to the plain base colour, so the light and dark tints stay in their own
    // halves.
    fill.addColour (0.5, base);
    g.setGradientFill (fill);
    g.fillRoundedRectangle (bounds, cornerRadius);

    juce::ColourGradient rim (shading.rimStart, shading.start, shading.rimEnd, shading.end, false);
    // A raised rim goes clear halfway to part its highlight from its shadow; a recessed one fades
    // straight from dark to nothing.
    if (! recessed)
        rim.addColour (0.5, juce::Colours::transparentBlack);
    g.setGradientFill (rim);
    g.drawRoundedRectangle (bounds, cornerRadius, 1.0f);
}

void paintWellTexture (juce::Graphics& g, const juce::Component& component, const juce::Rectangle<float>& bounds,
                       float cornerRadius, juce::Colour base, bool recessed, float amount)
{
    paintWellShading (g, wellShadingFor (component, bounds, base, recessed, amount), bounds, cornerRadius, base, recessed);
}
} // namespace tessik::theme
