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

// The text a control shows for a value.
using ShownText = std::function<juce::String (double)>;

// Reads a text typed over a shown value text as above, the result held in [minimum, maximum]:
// - a bare number past an end in the shown unit means that end ("25" over "1.2 kHz" with a
//   20 kHz top is 20 kHz, "-3" over "70%" is 0 %), with one exception: over a scaled unit (kHz,
//   s), which the control shows from 1 kHz or 1 s on, a number ten or more times the top was
//   meant in the base unit ("800" over "1.20 kHz" is 800 Hz, "500" over "1.50 s" is 500 ms). A
//   number is never read in a larger unit than the one shown.
// - a word the control shows at an end of its range, such as a level's "OFF", sets that end,
//   in any case and with blanks around it.
std::optional<double> readTypedText (const juce::String& typed, const juce::String& shown, const TextReading& read,
                                     double minimum, double maximum, const ShownText& textAt);
} // namespace tessik::widgets
