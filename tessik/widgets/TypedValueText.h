#pragma once

#include <juce_core/juce_core.h>

#include <functional>
#include <optional>

namespace tessik::widgets
{
// A number typed over a value text means the unit that text showed: "20" typed over "300ms" is
// 20 ms, "0.4" over "1.50 s" is 0.4 s, "3" over "2.50 kHz" is 3 kHz. So a bare number gets the
// shown unit (ms, s, Hz, kHz, %, dB, st or ct) appended before it is read; a text with a unit of
// its own keeps it. A comma stands for the decimal point when the text has none ("0,3s").
// Only the editor's typing reads this way: a host's text goes to the parameter's own reading.
juce::String typedTextInShownUnit (const juce::String& typed, const juce::String& shown);

// A control's own reading of a text, clamped to its range; nothing when the text holds no number.
using TextReading = std::function<std::optional<double> (const juce::String&)>;

// Reads a text typed over a shown value text as above, with one exception: a shown unit that is a
// scaled one (kHz, s) is what the control shows from 1 kHz or 1 s on, so a bare number that would
// land outside the range [minimum, maximum] in it was meant in the base unit: "800" over
// "1.20 kHz" is 800 Hz and "500" over "1.50 s" is 500 ms, while "2" over "1.20 kHz" stays 2 kHz.
std::optional<double> readTypedText (const juce::String& typed, const juce::String& shown, const TextReading& read,
                                     double minimum, double maximum);
} // namespace tessik::widgets
