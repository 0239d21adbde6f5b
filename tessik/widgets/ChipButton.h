#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace tessik::widgets
{
// A selectable chip of a chip group; variant 2 is the destructive chip.
class ChipButton : public juce::Button
{
public:
    ChipButton (juce::String text, int variant);

    // Owners of a chip group select one chip and clear the others.
    void setSelected (bool shouldBeSelected);
    bool isSelected() const noexcept { return selected; }
    int getVariant() const noexcept { return variant; }

    void paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    const int variant;
    bool selected = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ChipButton)
};
} // namespace tessik::widgets
