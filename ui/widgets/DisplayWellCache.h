#pragma once

#include "tessik/theme/PixelCache.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace quarlow::ui::widgets
{
// A display well for a component that repaints often over a still background: the well is
// painted once into an image and drawn from it until its size, scale, place under the light or
// any theme value it is shaded from changes. The theme is read on every paint.
class DisplayWellCache
{
public:
    void paint (juce::Graphics& g, const juce::Component& component, juce::Rectangle<float> area);

    // How many times the well was painted anew (for tests).
    int getRenderCount() const noexcept { return pixels.getRenderCount(); }

private:
    tessik::theme::PixelCache pixels;
};
} // namespace quarlow::ui::widgets
