#pragma once

#include <juce_core/juce_core.h>

namespace quarlow::ui::widgets
{
// The bend wheel's reading: -1..1 as whole semitones of the two-semitone range, "0", "+1 st", "-2 st".
juce::String bendValueText (float value);

// A 0..1 controller as its 7-bit MIDI value, "0" to "127".
juce::String sevenBitValueText (float value);
} // namespace quarlow::ui::widgets
