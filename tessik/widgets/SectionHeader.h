#pragma once

#include "tessik/type/TypeScale.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace tessik::widgets
{
// A focusable header row: a title on the left and an optional subtitle on the right. Text style 1
// is the title style with a marker; any other style draws a muted title.
class SectionHeader : public juce::Component, public juce::SettableTooltipClient
{
public:
    SectionHeader();

    void setTitle (juce::String newTitle);
    void setSubtitle (juce::String newSubtitle);
    // Repaints only when the style changes.
    void setTextStyle (int newStyle);

    const juce::String& getTitleText() const noexcept { return title; }
    const juce::String& getSubtitle() const noexcept { return subtitle; }
    int getTextStyle() const noexcept { return textStyle; }

    // Where the title and subtitle go within the local bounds.
    struct Layout
    {
        juce::Rectangle<int> row;
        juce::Rectangle<int> title;
        juce::Rectangle<int> subtitle;
        juce::Rectangle<float> marker; // empty without a marker
    };
    Layout layout() const;

    void paint (juce::Graphics& g) override;

private:
    juce::String title;
    juce::String subtitle;
    int textStyle = tessik::type::style::label;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SectionHeader)
};
} // namespace tessik::widgets
