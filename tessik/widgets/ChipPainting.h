#pragma once

#include "tessik/type/TypeScale.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace tessik::widgets
{
// What a chip hands to the chip painter.
struct ChipPaintSpec
{
    juce::String label;     // left text; empty = none
    juce::String valueText; // right text
    bool hovered = false;
    bool pressed = false;
    bool on = false;
    bool focused = false;
    bool enabled = true;
    bool drawSurface = true; // false: text only
    int chipStyle = 0;       // 0 plain, 1 inset, 2 alternate surface
    int kind = 0;            // 0 value chip, 1 toggle chip, 2 readout
    tessik::type::TextStyle valueTextStyle = 6;
    juce::Colour valueColour;
    bool hasValueColour = false;
};

// A chip: surface and decoration (when drawSurface), then the upper-cased label on the left and
// the value on the right, each fitted into one line.
void paintChip (juce::Graphics& g, juce::Rectangle<int> bounds, const ChipPaintSpec& spec);

// The inset well of a chip with a small two-line handle near its right edge.
void paintInsetChipDecoration (juce::Graphics& g, juce::Rectangle<int> bounds, juce::Colour accent, juce::Colour border,
                               bool hovered, bool pressed, bool focused, bool enabled);

// The small switch of a toggle chip, 26 pixels in from the right edge.
void paintChipSwitch (juce::Graphics& g, juce::Rectangle<int> bounds, juce::Colour accent, juce::Colour border, bool on,
                      bool hoveredOrPressed, bool enabled);
} // namespace tessik::widgets
