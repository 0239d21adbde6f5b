#pragma once

#include "InlineValueEditorSlot.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace tessik::widgets
{
// A signed amount from -1 to 1 as a bar filled from its centre, with an optional percentage
// readout. When editable the user drags, scrolls, steps with the arrow keys, types into the
// readout or resets it; every change is reported inside onGestureStart / onGestureEnd. A press
// on the readout moves nothing: it only leads to the double-click that types there.
class BipolarBar : public juce::Component, public juce::SettableTooltipClient
{
public:
    BipolarBar();
    ~BipolarBar() override;

    std::function<void()> onGestureStart;
    std::function<void (float)> onValueChange;
    std::function<void()> onGestureEnd;

    // Clamped to -1..1; never calls back.
    void setValue (float newValue);
    float getValue() const noexcept { return value; }
    void setEditable (bool shouldBeEditable);
    bool isEditable() const noexcept { return editable; }
    // Ends a drag the mouse still holds, as its release would (onGestureEnd). An owner calls it
    // before it goes, while the callbacks it gave can still run.
    void endDrag();
    void setShowValueReadout (bool shouldShow);
    // Below 2 gives a 1-pixel bar.
    void setBarWidth (int width);
    int getBarWidth() const noexcept { return barWidth; }

    // The value a pointer at x (pixels from the left edge) points at, over the bar width.
    float valueAt (int x) const noexcept;
    // "+35%", "-20%", or "0%" when the amount rounds to 0.
    static juce::String readoutText (float value);

    juce::Rectangle<int> getReadoutArea() const noexcept { return readoutArea; }
    juce::TextEditor* getInlineEditor() const noexcept { return inlineEditor.get(); }

    void mouseMove (const juce::MouseEvent& e) override;
    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseDoubleClick (const juce::MouseEvent& e) override;
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;
    bool keyPressed (const juce::KeyPress& key) override;
    void focusGained (FocusChangeType cause) override;
    void focusLost (FocusChangeType cause) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    void layOutReadout();
    void userSet (float newValue);
    // One complete edit: start, the change, end.
    void setAsGesture (float newValue);
    void openReadoutEditor();
    void commitTypedText (int ticket, const juce::String& text);
    bool isOnReadout (juce::Point<int> position) const noexcept
    {
        return showValueReadout && ! readoutArea.isEmpty() && readoutArea.contains (position);
    }

    float value = 0.0f;
    int barWidth = 272;
    bool showValueReadout = true;
    bool editable = false;
    bool dragging = false;
    bool hovered = false;
    juce::Rectangle<int> readoutBox;  // where the readout's text is drawn
    juce::Rectangle<int> readoutArea; // that box and a margin: a press there types, never moves
    InlineValueEditorSlot inlineEditor;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BipolarBar)
};
} // namespace tessik::widgets
