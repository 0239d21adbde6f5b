#pragma once

#include <juce_core/juce_core.h>

namespace quarlow::ui
{
// Signed number text: a positive decimals count gives exactly that many decimals, 0 the shortest
// general form (at most six significant digits). Negative values take "-" or, with unicodeMinus,
// U+2212; showPlus puts "+" before values above 0, and before 0 too with plusAtZero. A value that
// rounds to zero at the given decimals counts as 0.
juce::String formatNumber (double value, int decimals, bool showPlus = false, bool unicodeMinus = false, bool plusAtZero = false);
} // namespace quarlow::ui
