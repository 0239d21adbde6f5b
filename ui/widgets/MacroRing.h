#pragma once

#include <juce_graphics/juce_graphics.h>

namespace quarlow::ui::widgets
{
// How a macro's value ring is drawn; the performance cards and the macro disc knobs each pass their own.
struct MacroRingStyle
{
    juce::Colour fill;
    juce::Colour track;
    juce::Colour arc;
    float trackAlphaWhenSet = 0.24f; // the track takes the arc colour at this alpha once the value is set
    float inset = 4.0f;
    float discExtra = 4.0f;          // the disc is this much wider than the ring
    float trackWidth = 3.0f;
    float arcWidth = 4.0f;
    float threshold = 0.0001f;       // values at or below it count as unset: no value arc
};

// A filled disc, a 280-degree track and the value arc from its start, centred in the area.
void paintMacroRing (juce::Graphics& g, juce::Rectangle<float> area, float value, const MacroRingStyle& style);
} // namespace quarlow::ui::widgets
