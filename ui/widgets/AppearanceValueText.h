#pragma once

#include <juce_core/juce_core.h>

namespace quarlow::ui::widgets
{
// "+5%", "0%", "-10%": the brightness in whole percent.
juce::String brightnessText (double value);
// "1.00×": the contrast factor with two decimals.
juce::String contrastText (double value);
} // namespace quarlow::ui::widgets
