#pragma once

#include "SurfaceState.h"

#include <juce_graphics/juce_graphics.h>

namespace tessik::theme
{
// Paints a control's whole background: surface, hover, press, special-state outlines, the
// disabled veil and the focus ring. The library's controls draw no background of their own and
// call this; what each variant looks like is the application's to say, through the painter it
// installs at start-up. Until one is installed, a plain painter of the library's own draws the
// control surface of the active theme.
void paintControlSurface (juce::Graphics& g, const juce::Rectangle<float>& area, const SurfaceState& state);

using ControlSurfacePainter = void (*) (juce::Graphics&, const juce::Rectangle<float>&, const SurfaceState&);

// Makes every later paintControlSurface call the given painter; null brings back the library's own.
// Message thread, before any window paints.
void setControlSurfacePainter (ControlSurfacePainter painter) noexcept;
} // namespace tessik::theme
