#pragma once

#include "DevicePixels.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

namespace quarlow::ui::widgets
{
// A display well for a component that repaints often over a still background: the well is
// painted once into an image and drawn from it until its size, scale, place under the light or
// any theme value it is shaded from changes. The theme is read on every paint. The image holds the
// device pixels under the well, so that each paint copies them in place at any scale.
class DisplayWellCache
{
public:
    // A stroke width below 0 keeps the surface style's own.
    explicit DisplayWellCache (float strokeWidth = -1.0f) : stroke (strokeWidth) {}

    void paint (juce::Graphics& g, const juce::Component& component, juce::Rectangle<float> area);

    // How many times the well was painted anew (for tests).
    int getRenderCount() const noexcept { return renders; }

private:
    // Everything the well's pixels depend on, as numbers.
    using Key = std::array<double, 32>;
    // Cuts the image into the rows above the first run of fully opaque rows, that run (without
    // alpha, so that it is copied rather than blended) and the rows below.
    void splitOpaqueBand();
    Key keyFor (const juce::Component& component, juce::Rectangle<float> area, const DevicePlacement& placement) const;

    float stroke;
    Key key {};
    DevicePlacement placement;
    juce::Image image;
    juce::Image above, opaqueBand, below; // opaqueBand null when no run of opaque rows
    int opaqueTop = 0, belowTop = 0;
    int renders = 0;
};
} // namespace quarlow::ui::widgets
