#pragma once

#include "ui/LearningCatalogue.h"

namespace quarlow::ui::widgets
{
// What the help panel shows for one workspace page, taken from the learning catalogue.
struct HelpContent
{
    static constexpr int maxActions = 3;

    juce::String pageName;       // "Sound" .. "Matrix"
    juce::String summary;        // the page's, or the not-available text
    juce::StringArray actions;   // at most maxActions
    const learning::Tutorial* tutorial = nullptr; // the page's tutorial when the catalogue has it
    bool offersGuide = false;    // the coach can run that tutorial
    juce::String relatedText;    // related topic titles joined by " / "

    // Pages 0..4 are "sound", "macros", "pattern", "fx" and "matrix"; any other value is 0.
    static juce::String pageId (int page);
    static HelpContent forPage (const learning::Catalogue& catalogue, int page);
};
} // namespace quarlow::ui::widgets
