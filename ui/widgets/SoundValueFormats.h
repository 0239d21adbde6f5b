#pragma once

#include <juce_core/juce_core.h>

namespace quarlow::ui::widgets
{
// A source level at or below this is off: the power toggles show it so and switch to it.
inline constexpr float sourceOffLevelDb = -90.0f;

// Value texts of the Sound page's oscillator, sub and noise controls. Integer rounding ties to even; numbers
// never depend on the host's locale.

// "-" or, with unicodeMinus, U+2212 before abs(k) for negative k; "+" before positive k when showPlus.
juce::String formatSignedInteger (int k, bool showPlus, bool unicodeMinus);

// dB with one decimal below 10 dB in size, none above; U+2212 minus.
juce::String decibelText (double value);
// "OFF" at or below -90 dB, else decibelText.
juce::String levelFormatter (double value);
// Whole hertz below 1 kHz, else kilohertz in the shortest form ("1.5 kHz").
juce::String hertzText (double value);
// Pulse width in percent: one decimal below 10 %, else whole percent.
juce::String pulseWidthText (double value);
// "+7 st", "0 st", "-3 st".
juce::String semitoneText (double value);
// Cents with a U+2212 minus and no plus: "−12 ct".
juce::String centsText (double value);
// Degrees with a plus for positive values: "+45°".
juce::String degreesText (double value);
} // namespace quarlow::ui::widgets
