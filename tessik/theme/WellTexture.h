#pragma once

#include "PixelCache.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace tessik::theme
{
// The one light that shades control surfaces, in the top-level component's coordinates. The
// editor places it at each layout; until then it is off and nothing is shaded.
struct WellLight
{
    bool enabled = false;
    juce::Point<float> position;
    float range = 0.0f;     // fade distance in pixels; below 1 counts as 1
    float intensity = 0.0f; // used clamped to 0..1
};

// Message thread only.
extern WellLight wellLight;

struct WellShading
{
    bool active = false;
    float strength = 0.0f;
    juce::Point<float> start;
    juce::Point<float> end;
    juce::Colour fillStart;
    juce::Colour fillEnd;
    juce::Colour rimStart;
    juce::Colour rimEnd;
};

// The gradient of one surface lit from lightInComponent, distance pixels from the light.
WellShading computeWellShading (const WellLight& light, juce::Point<float> lightInComponent, float distance,
                                const juce::Rectangle<float>& bounds, juce::Colour base, bool recessed, float amount);

// The shading of the surface in bounds of the component, by where it lies relative to wellLight
// within its top-level component (inactive where nothing is shaded).
WellShading wellShadingFor (const juce::Component& component, const juce::Rectangle<float>& bounds, juce::Colour base,
                            bool recessed, float amount);

// Adds every value of the shading to a cache key.
void addToKey (PixelCache::Key& key, const WellShading& shading);

// Paints the shading over the surface in bounds.
void paintWellShading (juce::Graphics& g, const WellShading& shading, const juce::Rectangle<float>& bounds, float cornerRadius,
                       juce::Colour base, bool recessed);

// Shades the surface painted in bounds of the component being painted, by where it lies
// relative to wellLight within its top-level component.
void paintWellTexture (juce::Graphics& g, const juce::Component& component, const juce::Rectangle<float>& bounds,
                       float cornerRadius, juce::Colour base, bool recessed, float amount);
} // namespace tessik::theme
