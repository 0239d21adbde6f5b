/*
 * Turns appearance values into display text. Only a positive brightness has its sign added here,
 * since a negative number brings its own minus.
 */
#include "AppearanceValueText.h"

#include <cmath>

namespace quarlow::ui::widgets
{
juce::String brightnessText (double value)
{
    const auto percent = (int) std::round (value * 100.0);
    return (value > 0.0 ? "+" : "") + juce::String (percent) + "%";
}

juce::String contrastText (double value)
{
    return juce::String (value, 2) + juce::String (juce::CharPointer_UTF8 ("\xc3\x97"));
}
} // namespace quarlow::ui::widgets
