#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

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
    int getRenderCount() const noexcept { return renders; }

private:
    // Everything the well's pixels depend on, as numbers.
    using Key = std::array<double, 28>;
    // Copies the run of fully opaque rows (from the first one down) into an image without alpha.
    void splitOpaqueBand();
    static Key keyFor (const juce::Component& component, juce::Rectangle<float> area, float scale);

    Key key {};
    juce::Image image;
    juce::Image opaqueBand; // null when no run of opaque rows
    int opaqueTop = 0;
    int renders = 0;
};
} // namespace quarlow::ui::widgets
