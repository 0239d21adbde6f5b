#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace tessik::widgets
{
// One cell of a segmented control: a toggling button with an upper-case caption that sizes
// itself to that caption.
class SegmentCell : public juce::Button
{
public:
    explicit SegmentCell (const juce::String& caption);

    // The caption's width in the cell's text style plus 24, at least 44.
    int preferredWidth() const;

    void paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SegmentCell)
};
} // namespace tessik::widgets
