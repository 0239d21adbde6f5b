#pragma once

#include <juce_core/juce_core.h>

#include <optional>

namespace quarlow::ui::widgets
{
// What the OCT chip shows for an octave choice text ("+1", or "oct 1" reads "1"); "0" for none.
juce::String octaveChipText (const juce::String& choiceText);

// The octave choice index (0..4, "0" is 2) for typed text such as "+1", "oct -1" or "1";
// nothing when the text is no number.
std::optional<double> parseOctaveChipText (const juce::String& text);

// Glide time in seconds as the GLIDE chip shows it: "0 ms", "60 ms", "1.25 s".
juce::String glideTimeText (double seconds);
} // namespace quarlow::ui::widgets
