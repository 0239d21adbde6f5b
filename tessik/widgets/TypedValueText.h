#pragma once

#include <juce_core/juce_core.h>

namespace tessik::widgets
{
// A number typed over a value text means the unit that text showed: "20" typed over "300ms" is
// 20 ms, "0.4" over "1.50 s" is 0.4 s, "3" over "2.50 kHz" is 3 kHz. So a bare number gets the
// shown unit (ms, s, Hz, kHz, %, dB, st or ct) appended before it is read; a text with a unit of
// its own keeps it. A comma stands for the decimal point when the text has none ("0,3s").
// Only the editor's typing reads this way: a host's text goes to the parameter's own reading.
juce::String typedTextInShownUnit (const juce::String& typed, const juce::String& shown);
} // namespace tessik::widgets
