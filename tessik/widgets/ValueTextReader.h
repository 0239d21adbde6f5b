#pragma once

#include <juce_core/juce_core.h>

#include <optional>

namespace tessik::widgets
{
// Reads a value typed or pasted into a control: the control's bound parameter id (empty when it
// has none) decides the units, and the result lies between minimum and maximum. Nothing when the
// text holds no usable number: the control then keeps its value.
std::optional<double> readValueText (const juce::String& parameterId, const juce::String& text, double minimum,
                                     double maximum);

using ValueTextReader = std::optional<double> (*) (const juce::String& parameterId, const juce::String& text,
                                                   double minimum, double maximum);

// Makes every later readValueText call the given reader, the one that the parameters' own
// text-to-value conversion uses, so that typed text means what a host's typed text means; null
// brings back the library's own, which reads a plain number. Message thread, at start-up.
void setValueTextReader (ValueTextReader reader) noexcept;
} // namespace tessik::widgets
