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
    // The chip styles and kinds, by number.
    static constexpr int plainStyle = 0, insetStyle = 1, alternateSurfaceStyle = 2;
    static constexpr int valueChip = 0, toggleChip = 1, readoutChip = 2;
    int chipStyle = plainStyle;
    int kind = valueChip;
    tessik::type::TextStyle valueTextStyle = tessik::type::style::value;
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
