#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace quarlow::ui::widgets
{
// Lays the items out in the area (no wrap, content stretched, packed from the start) and returns
// the box, whose items then carry their computed bounds.
juce::FlexBox layoutColumn (juce::Array<juce::FlexItem> items, juce::Rectangle<float> area, juce::FlexBox::AlignItems alignItems);
juce::FlexBox layoutRow (juce::Array<juce::FlexItem> items, juce::Rectangle<float> area, juce::FlexBox::AlignItems alignItems);
} // namespace quarlow::ui::widgets
