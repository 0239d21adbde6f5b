#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace tessik::widgets
{
// What the performance slider, wheel and pad share: a value set by dragging over the height
// (top is the maximum), by the arrow keys, space and return, or from code; gesture callbacks
// around each press; a value strip on top and a caption strip at the bottom.
class PerformanceControl : public juce::Component
{
public:
    ~PerformanceControl() override;

    std::function<void()> onGestureStart;
    std::function<void (float)> onValueChange;
    std::function<void()> onGestureEnd;

    void setLabel (juce::String label);
    void setValueFormatter (std::function<juce::String (float)> formatter);
    // Clamped to the control's range; notify calls onValueChange when the value changes.
    void setValue (float value, bool notify);

    float getValue() const noexcept { return value; }
    const juce::String& getLabel() const noexcept { return label; }
    bool isDragging() const noexcept { return dragging; }
    bool springsBack() const noexcept { return springBack; }

    // The value a press at this height sets (y relative to the top, in whole pixels).
    float valueAtY (int y) const;
    // The text of the top strip.
    juce::String valueText() const;
    // Where that text shows; a press there moves nothing. Empty when the control is too short
    // to leave room for a press below it.
    juce::Rectangle<int> getValueTextArea() const;

    void mouseEnter (const juce::MouseEvent& event) override;
    void mouseExit (const juce::MouseEvent& event) override;
    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;
    bool keyPressed (const juce::KeyPress& key) override;
    void focusGained (FocusChangeType cause) override;
    void focusLost (FocusChangeType cause) override;
    void paint (juce::Graphics& g) override;

protected:
    PerformanceControl (float minimum, float maximum, bool springBack, const juce::String& label, const juce::String& accessibleTitle);

    // The track between the two text strips.
    juce::Rectangle<float> trackBounds() const;
    // The pointer's whole-pixel y for a mouse event (the pad truncates, the others round).
    virtual int eventY (const juce::MouseEvent& event) const { return event.y; }
    virtual void paintBody (juce::Graphics& g) = 0;
    virtual juce::String builtInValueText() const;

    const float minimum;
    const float maximum;
    juce::String label;
    std::function<juce::String (float)> valueFormatter;
    float value = 0.0f;
    bool hover = false;
    bool dragging = false;
    bool springBack;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PerformanceControl)
};

// A unipolar fader from 0 to 1 that stays where it is left.
class PerformanceSlider : public PerformanceControl
{
public:
    PerformanceSlider();
    void mouseDoubleClick (const juce::MouseEvent& event) override;

protected:
    void paintBody (juce::Graphics& g) override;
};

// A bipolar wheel from -1 to 1 that springs back to 0 on release.
class PerformanceWheel : public PerformanceControl
{
public:
    PerformanceWheel();
    void mouseDoubleClick (const juce::MouseEvent& event) override;

protected:
    void paintBody (juce::Graphics& g) override;
    juce::String builtInValueText() const override;
};

// A pad from 0 to 1 that springs back to 0 on release.
class PressurePad : public PerformanceControl
{
public:
    PressurePad();

protected:
    int eventY (const juce::MouseEvent& event) const override { return (int) event.position.y; }
    void paintBody (juce::Graphics& g) override;
};
} // namespace tessik::widgets
