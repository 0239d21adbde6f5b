#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <optional>

namespace tessik::widgets
{
// Reads a value typed or pasted into a control, between minimum and maximum. A control bound to
// a float parameter reads it by that parameter's own text-to-value conversion (its units, its
// range), so that typed text means what a host's typed text means; any other control by the
// installed reader. Nothing when the text holds no usable number: the control then keeps its value.
std::optional<double> readValueText (const juce::RangedAudioParameter* boundParameter, const juce::String& text,
                                     double minimum, double maximum);

using ValueTextReader = std::optional<double> (*) (const juce::String& text, double minimum, double maximum);

// Makes every later reading of a control without a float parameter use the given reader (the
// application's, with the units it knows); null brings back the library's own, which reads a
// plain number. Message thread, at start-up.
void setValueTextReader (ValueTextReader reader) noexcept;
} // namespace tessik::widgets
