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

    // The readout's place to the item's right edge, right of the whole travel; a press there
    // changes nothing.
    juce::Rectangle<int> getReadoutArea() const;

    // "+n%" or "-n%" with n = depth * 100 rounded.
    static juce::String depthText (float depth);

    static constexpr float thumbDiameter = 10.0f;

    // Where the parts go in the item's bounds: the readout at the right, as wide as the widest
    // text ("-100%"), and the track left of it, ending a gap before it even with the thumb at
    // its end, so the readout never covers the end of the travel.
    struct Layout
    {
        juce::Rectangle<float> track; // the groove, 2 px high, centred on the travel's line
        juce::Rectangle<int> label;
        float centreX = 0.0f, halfWidth = 0.0f; // zero depth, and the travel from it to either end
    };
    static Layout layout (juce::Rectangle<int> bounds);

    // What the slider is drawn in on a menu background: the source's colour for the depth and the
    // thumb, moved towards the ink that stands out from the background until it does at 3 : 1,
    // a groove just as visible, and the menu's text colour for the readout (or the ink, when that
    // colour does not read on the background).
    struct Colours
    {
        juce::Colour track, fill, label;
    };
    static Colours colours (juce::Colour source, juce::Colour background, juce::Colour text);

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
