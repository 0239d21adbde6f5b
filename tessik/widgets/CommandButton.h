#pragma once

#include "tessik/svg_icon/IconPainting.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace tessik::widgets
{
// A text command button with an optional leading icon; variant 2 is the destructive button.
class CommandButton : public juce::Button
{
public:
    CommandButton (juce::String text, int variant);

    // Replaces the icon painter and its size in pixels.
    void setIcon (svg_icon::IconPainter painter, int iconSizePixels);
    void setVariant (int newVariant);
    int getVariant() const noexcept { return variant; }

    void paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    int variant;
    svg_icon::IconPainter iconPainter;
    int iconSize = 16;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CommandButton)
};
} // namespace tessik::widgets
