#pragma once

#include "tessik/svg_icon/IconPainting.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace tessik::widgets
{
// A button drawn entirely by an icon painter, in the state's text colour.
class IconButton : public juce::Button
{
public:
    IconButton (juce::String name, svg_icon::IconPainter painter);

    void paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    svg_icon::IconPainter iconPainter;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (IconButton)
};
} // namespace tessik::widgets
