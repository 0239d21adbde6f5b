#pragma once

#include "SurfaceState.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace quarlow::ui
{
// Paints a control's whole background in the active theme: its surface, the well texture, the
// hover, press and active layers, the outlines of special states, the disabled or dimmed veil
// and the focus ring. Widgets draw no background of their own and rely on it.
void paintControlSurface (juce::Graphics& g, const juce::Rectangle<float>& area, const SurfaceState& state);
} // namespace quarlow::ui
