#pragma once

#include "ThemeRoles.h"

#include <juce_graphics/juce_graphics.h>

namespace tessik::theme
{
// One soft shadow; the painter multiplies alpha by 0.45.
struct ShadowSpec
{
    juce::Colour colour;
    int radius = 0;
    int offsetX = 0;
    int offsetY = 0;
    float alpha = 0.0f;
};

// How one surface is shaded; the JSON readers start from the default when a theme lacks a surface.
struct SurfaceStyle
{
    ColourRole fill = ColourRole::surfaceRaised;
    ColourRole border = ColourRole::borderSubtle;
    ShadowLevel shadow = ShadowLevel::none;
    float radius = 4.0f;
    float stroke = 0.0f;
    float topLift = 0.0f;
    float bottomShade = 0.0f;
    float midPoint = 0.5f;
    float highlightAlpha = 0.0f;
    bool recessed = false;
};
} // namespace tessik::theme
