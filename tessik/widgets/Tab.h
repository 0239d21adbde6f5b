#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace tessik::widgets
{
// A tab that toggles when clicked; variant 1 is the alert tab (destructive surface, red text
// while hovered or pressed).
class Tab : public juce::Button
{
public:
    explicit Tab (juce::String text);

    // Repaints only when the variant changes.
    void setVariant (int newVariant);
    int getVariant() const noexcept { return variant; }

    // The text colour for the state flags (hovered, pressed, enabled) and the toggle state.
    static juce::Colour textColour (bool enabled, bool hovered, bool pressed, bool toggledOn, int variant);

    void paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    int variant = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Tab)
};
} // namespace tessik::widgets
