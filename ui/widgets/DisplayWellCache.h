#pragma once

#include "DevicePixels.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <vector>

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
    // Cuts the image into its fully opaque interior (without alpha, so that it is copied rather
    // than blended) and the blended edges around it.
    void splitOpaqueBand();
    Key keyFor (const juce::Component& component, juce::Rectangle<float> area, const DevicePlacement& placement) const;

    float stroke;
    Key key {};
    DevicePlacement placement;
    juce::Image image;
    struct Piece
    {
        juce::Image image;
        juce::Point<int> at; // its top-left pixel in the whole image
    };
    Piece opaqueInterior; // null image when the well has no opaque interior
    std::vector<Piece> pieces;
    int renders = 0;
};
} // namespace quarlow::ui::widgets
