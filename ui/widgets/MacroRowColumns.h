#pragma once

#include <juce_graphics/juce_graphics.h>

namespace quarlow::ui::widgets
{
// The columns of a macro row, shared by the rows and the inspector's headings.
struct MacroRowColumns
{
    juce::Rectangle<int> number, badge, name, target1, target2, target3, target4, trailing;

    const juce::Rectangle<int>& target (int k) const noexcept
    {
        const juce::Rectangle<int>* targets[] = { &target1, &target2, &target3, &target4 };
        return *targets[juce::jlimit (0, 3, k)];
    }
};

// Number, badge and name from the left, the trailing column from the right, four target columns
// between (at least 104 px each while the width lasts). No column is ever negative.
MacroRowColumns layoutMacroRowColumns (juce::Rectangle<int> row);
} // namespace quarlow::ui::widgets
