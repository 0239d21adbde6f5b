#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>

namespace quarlow::ui::widgets
{
// Where the Perform page puts its parts, top to bottom: header, live-control strip, voice scope,
// the macro heading row (label, dice, amount), the four macro cards and, in edit mode instead of
// the scope, the "WHAT THIS CHANGES" label and the assignment inspector. Parts not shown are empty.
struct PerformPageLayout
{
    juce::Rectangle<int> header, strip, scope;
    juce::Rectangle<int> macrosLabel, variate, amount;
    std::array<juce::Rectangle<int>, 4> cards;
    juce::Rectangle<int> whatLabel, inspector;
};

PerformPageLayout layoutPerformPage (juce::Rectangle<int> content, bool editMode);
} // namespace quarlow::ui::widgets
