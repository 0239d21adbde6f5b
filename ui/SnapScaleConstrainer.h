#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace quarlow::ui
{
// Keeps the editor window at exact scales of its design (0.75 to 1.5): after the framework's
// own limits and aspect ratio, the size is rounded to the scale it stands for, and an edge being
// dragged moves while the opposite one stays.
class SnapScaleConstrainer : public juce::ComponentBoundsConstrainer
{
public:
    SnapScaleConstrainer();

    void checkBounds (juce::Rectangle<int>& bounds, const juce::Rectangle<int>& previousBounds,
                      const juce::Rectangle<int>& limits, bool isStretchingTop, bool isStretchingLeft,
                      bool isStretchingBottom, bool isStretchingRight) override;
};
} // namespace quarlow::ui
