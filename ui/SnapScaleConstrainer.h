#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

namespace quarlow::ui
{
// Keeps the editor window at exact scales of its design (0.75 to 1.5): after the framework's
// own limits and aspect ratio, the size is rounded to the scale it stands for, and an edge being
// dragged moves while the opposite one stays. A size offered twice running, outside a mouse
// drag, gets the largest scale that fits inside it.
class SnapScaleConstrainer : public juce::ComponentBoundsConstrainer
{
public:
    SnapScaleConstrainer();

    void checkBounds (juce::Rectangle<int>& bounds, const juce::Rectangle<int>& previousBounds,
                      const juce::Rectangle<int>& limits, bool isStretchingTop, bool isStretchingLeft,
                      bool isStretchingBottom, bool isStretchingRight) override;

private:
    std::optional<juce::Point<int>> lastOffered;
};
} // namespace quarlow::ui
