#pragma once

#include "HelpContent.h"

#include <juce_graphics/juce_graphics.h>

#include <vector>

namespace quarlow::ui::widgets
{
// The help panel's fonts: body text, title, tutorial title, related topics and action numbers.
struct HelpPanelFonts
{
    static juce::Font body();
    static juce::Font title();
    static juce::Font tutorialTitle();
    static juce::Font related();
    static juce::Font actionNumber();
};

// Where everything of the help panel goes, rows stacked down the panel and cut short when the
// panel runs out of height. Sections the content lacks stay empty rectangles.
struct HelpPanelLayout
{
    static constexpr int actionColumn = 40;

    juce::Rectangle<int> closeButton, labelLine, titleLine, summary;
    juce::Rectangle<int> tryThisLabel;
    std::vector<juce::Rectangle<int>> actions;
    juce::Rectangle<int> guidedLabel, tutorialTitle, tutorialSummary, guideButton;
    juce::Rectangle<int> relatedLabel, relatedText;

    static HelpPanelLayout compute (juce::Rectangle<int> bounds, const HelpContent& content);
};
} // namespace quarlow::ui::widgets
