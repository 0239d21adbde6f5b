#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace quarlow::ui::widgets
{
// Where an area of a component lands on the pixels that a Graphics writes: the scale, and how far
// (in device pixels, 0..1) the area's top-left corner lies past the pixel grid. Exact for the
// software renderer; for any other context (or a rotated or stretched one) `exact` is false and
// the offset 0.
struct DevicePlacement
{
    float scale = 1.0f;
    juce::Point<float> offset;
    bool exact = false;

    bool operator== (const DevicePlacement& o) const noexcept { return scale == o.scale && offset == o.offset && exact == o.exact; }
    bool operator!= (const DevicePlacement& o) const noexcept { return ! operator== (o); }
};

DevicePlacement devicePlacement (juce::Graphics& g, juce::Point<float> areaTopLeft);

// An image of the device pixels under the area, painted by `paint` in the component's coordinates,
// so that drawing it back is a copy of pixels rather than a resampling. Null for an empty area.
juce::Image renderAtDevicePixels (const DevicePlacement& placement, juce::Rectangle<float> area, juce::Image::PixelFormat format,
                                  const std::function<void (juce::Graphics&)>& paint);

// Draws such an image back over the area (or a piece cut out of it whose top-left pixel was at
// `piece`); with an exact placement the pixels land where they were painted, unfiltered.
void drawAtDevicePixels (juce::Graphics& g, const juce::Image& image, const DevicePlacement& placement, juce::Rectangle<float> area,
                         juce::Point<int> piece = {});
} // namespace quarlow::ui::widgets
