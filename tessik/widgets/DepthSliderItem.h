#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace tessik::widgets
{
// The depth slider inside a value control's context menu: drag across it to set a modulation
// depth from -1 to 1; releasing closes the menu with this item's id. The depth's text lies beside
// the track, and a press on it moves nothing.
class DepthSliderItem : public juce::PopupMenu::CustomComponent
{
public:
    // A fully transparent colour becomes opaque white; the depth is clamped to -1..1.
    DepthSliderItem (juce::Colour colour, float depth, std::function<void()> onBegin, std::function<void (float)> onChange,
                     std::function<void()> onEnd);
    // A menu closed in the middle of a drag still ends the edit it began.
    ~DepthSliderItem() override;

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    void getIdealSize (int& idealWidth, int& idealHeight) override;

    float getDepth() const noexcept { return depth; }
    bool isDragging() const noexcept { return dragging; }

    // Where the depth text shows, right of the track; a press there changes nothing.
    juce::Rectangle<int> getReadoutArea() const;

    // "+n%" or "-n%" with n = depth * 100 rounded.
    static juce::String depthText (float depth);

private:
    void updateFromX (float x);

    juce::Colour colour;
    float depth;
    bool dragging = false;
    std::function<void()> onBegin;
    std::function<void (float)> onChange;
    std::function<void()> onEnd;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DepthSliderItem)
};
} // namespace tessik::widgets
