#pragma once

#include "tessik/widgets/Knob.h"

#include <functional>
#include <memory>
#include <vector>

namespace quarlow::ui::widgets
{
using ValueFormatter = std::function<juce::String (double)>;

// A card knob with its caption (also its accessible title) and, when given, its value text.
std::unique_ptr<tessik::widgets::Knob> makeKnob (const juce::String& label, ValueFormatter formatter, int size, bool bipolar,
                                                 bool modulated);
// The 44 px unipolar knob that most cards use.
std::unique_ptr<tessik::widgets::Knob> makeDefaultKnob (const juce::String& label, ValueFormatter formatter);

// round (value x 100) with halves to even, then "%".
juce::String formatPercent (double value);

// The snap point of a parameter whose knob has one (its neutral or half-way value), else none.
std::vector<tessik::widgets::Knob::Detent> knobDetentsFor (const juce::String& parameterId);
} // namespace quarlow::ui::widgets
