#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace quarlow::ui::views
{
// What the browser's rail and results list share: rows of one height in the list area
// (24, 88, w - 48, h - 112), scrolled by the wheel 160 pixels per unit, a hovered row and the
// pointing hand over rows. A click gives the list the keyboard, so the browser's keys (arrows,
// Return) act on what was just chosen; its selected row shows the focus meanwhile.
class BrowserRowList : public juce::Component
{
public:
    explicit BrowserRowList (int rowStepPixels);

    int getScrollOffset() const noexcept { return scroll; }
    int rowAtPoint (juce::Point<int> p) const;

    void mouseMove (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;
    juce::MouseCursor getMouseCursor() override;
    void focusGained (FocusChangeType cause) override;
    void focusLost (FocusChangeType cause) override;

protected:
    virtual int rowCount() const = 0;
    juce::Rectangle<int> listArea() const { return { 24, 88, getWidth() - 48, viewport() }; }
    int viewport() const { return juce::jmax (0, getHeight() - 112); }
    int maxScroll() const { return juce::jmax (0, rowStep * rowCount() - viewport()); }
    // The selected row draws the focus ring while the list has the keyboard.
    bool showsFocus() const { return hasKeyboardFocus (false); }

    const int rowStep;
    int scroll = 0;
    int hovered = -1;
};
} // namespace quarlow::ui::views
