/*
 * Converts octave and glide values to and from the short texts their chips show.
 */
#include "PerformValueText.h"

#include "processor/parameters/ParameterText.h"

#include <cmath>

namespace quarlow::ui::widgets
{
juce::String octaveChipText (const juce::String& choiceText)
{
    const auto text = choiceText.trim();
    if (text.isEmpty())
        return "0";
    if (text.startsWith ("oct"))
        return text.fromFirstOccurrenceOf (" ", false, false).trim();
    return text;
}

std::optional<double> parseOctaveChipText (const juce::String& typed)
{
    auto text = typed.trim();
    if (text.startsWith ("oct"))
        text = text.substring (3).trim();
    // Text is read as an octave, then shifted to an index: "oct -1" becomes -1 and then 1. A
    // fraction goes to the nearest octave, so 0.5 gives index 3.
    const auto value = parseValueText (text, -2.0, 2.0);
    if (! value.has_value())
        return std::nullopt;
    return (double) juce::jlimit (0, 4, (int) std::lround (*value) + 2);
}

juce::String glideTimeText (double seconds)
{
    // Anything that would round below 1 ms, negatives included, reads as zero.
    if (seconds < 0.0005)
        return "0 ms";
    if (seconds < 1.0)
        return juce::String (std::lround (seconds * 1000.0)) + " ms";
    return juce::String (seconds, 2) + " s";
}
} // namespace quarlow::ui::widgets
