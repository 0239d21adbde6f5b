#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

namespace quarlow::ui::widgets
{
// Where a macro performance card puts its parts.
struct MacroCardLayout
{
    juce::Rectangle<int> inner, dice, name, valueColumn, valueArea, targetArea;
    std::vector<juce::Rectangle<int>> targetRows; // one per shown target (at least one)
};

// The parts of one target row: destination name, depth bar (as laid out; painted 5 px in from
// top and bottom) and depth text.
struct MacroTargetRowParts
{
    juce::Rectangle<int> name, bar, value;
};

// The card's geometry for a number of assigned targets (up to four rows are shown).
MacroCardLayout layoutMacroCard (juce::Rectangle<int> card, int assignedTargets);

// A destination name narrower than its row is squeezed down to this scale before it is cut.
inline constexpr float macroTargetNameMinimumScale = 0.7f;
MacroTargetRowParts layoutMacroTargetRow (juce::Rectangle<int> row);
} // namespace quarlow::ui::widgets
