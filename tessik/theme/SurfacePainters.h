#pragma once

#include "PixelCache.h"
#include "ThemeRoles.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace tessik::theme
{
// One surface of the active theme: shadow, shaded fill, highlight and border. A radius or stroke
// of 0 or more replaces the style's value; a negative one keeps it.
void paintSurface (juce::Graphics& g, const juce::Rectangle<float>& area, SurfaceRole role, float radius = -1.0f,
                   float stroke = -1.0f);

// Adds every value of the active theme that paintSurface reads for these arguments to a key.
void addSurfaceKey (PixelCache::Key& key, const juce::Rectangle<float>& area, SurfaceRole role, float radius = -1.0f,
                    float stroke = -1.0f);

// Where paintSurface may paint for these arguments: the area and its shadow.
juce::Rectangle<float> surfaceReach (const juce::Rectangle<float>& area, SurfaceRole role);

// One soft shadow rectangle of the active theme's level (no blur: an enlarged translucent rectangle).
void paintShadow (juce::Graphics& g, const juce::Rectangle<float>& area, ShadowLevel level, float cornerRadius);

// A raised surface with an explicit fill and border, shaded like the style that matches the fill.
void paintRoleSurface (juce::Graphics& g, const juce::Rectangle<float>& area, ColourRole fill, float radius,
                       ColourRole border, float stroke);

// paintSurface, then the well texture over it for the component being painted.
void paintDisplayWell (juce::Graphics& g, const juce::Component& component, const juce::Rectangle<float>& area,
                       SurfaceRole role, float radius = -1.0f, float stroke = -1.0f);

// paintDisplayWell through a pixel cache: painted anew only when the theme, the area, the scale or
// the place under the light change; faded by opacity.
void paintDisplayWell (juce::Graphics& g, const juce::Component& component, const juce::Rectangle<float>& area,
                       SurfaceRole role, float radius, float stroke, PixelCache& cache, float opacity = 1.0f);

// paintDisplayWell through the pixel cache kept with the component for the area.
void paintKeptDisplayWell (juce::Graphics& g, juce::Component& component, const juce::Rectangle<float>& area,
                           SurfaceRole role, float radius = -1.0f, float stroke = -1.0f);

// A flat filled rounded rectangle with an optional hairline-aligned border.
void paintFrameRect (juce::Graphics& g, juce::Rectangle<int> area, juce::Colour fill, juce::Colour border, float radius,
                     float borderWidth);

void paintSurfaceInt (juce::Graphics& g, juce::Rectangle<int> area, SurfaceRole role, float radius = -1.0f,
                      float stroke = -1.0f);
} // namespace tessik::theme
