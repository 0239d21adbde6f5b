#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>

namespace quarlow::ui::widgets
{
// Where the Pattern page puts its parts, top to bottom: header, section labels, the control row,
// the grid between its two octave strips, and the keyboard beside the performance strip.
struct PatternPageLayout
{
    juce::Rectangle<int> header;
    juce::Rectangle<int> previewLabel, editModeLabel, phraseLabel, rootLabel, retrigLabel;

    juce::Rectangle<int> notePreview, previewLoop, allOff, patternLock;
    std::array<juce::Rectangle<int>, 4> tools; // NOTE, TIE, ACCENT, ERASE
    juce::Rectangle<int> bars, rate, root, retrig;

    juce::Rectangle<int> octaveUp, grid, octaveDown, emptyState;

    juce::Rectangle<int> keyboard, bend, mod, vel, press;
};

PatternPageLayout layoutPatternPage (juce::Rectangle<int> page);
} // namespace quarlow::ui::widgets
