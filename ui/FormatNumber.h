#pragma once

#include <juce_core/juce_core.h>

namespace quarlow::ui
{
// Signed number text: a minus ("-", or U+2212 when unicodeMinus) before the magnitude of a negative
// value; a "+" before a positive one when showPlus, and before zero too when plusAtZero. A positive
// decimals count gives exactly that many decimals; 0 gives the stream's general form (at most six
// significant digits, no trailing zeros). Independent of the process locale.
juce::String formatNumber (double value, int decimals, bool showPlus, bool unicodeMinus, bool plusAtZero = false);
} // namespace quarlow::ui
