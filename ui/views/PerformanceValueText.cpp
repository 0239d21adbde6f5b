/*
 * Formats controller positions as short readings.
 */
#include "PerformanceValueText.h"

#include <cmath>

namespace quarlow::ui::widgets
{
juce::String bendValueText (float value)
{
    // Rounding makes a bend within a quarter of centre read "0": 0.2 * 2 = 0.4.
    const int semitones = (int) std::lround (value * 2.0f);
    if (semitones == 0)
        return "0";
    return (semitones > 0 ? "+" : "") + juce::String (semitones) + " st";
}

juce::String sevenBitValueText (float value)
{
    return juce::String ((int) std::lround (juce::jlimit (0.0f, 1.0f, value) * 127.0f));
}
} // namespace quarlow::ui::widgets
