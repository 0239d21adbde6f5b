#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace tessik::widgets
{
// One modulation source as a chip with a coloured dot, a name and a dotted grip. Dragging it
// onto a control that accepts modulation carries the source key (a string var); clicking it, or
// Return or Space, activates it. Message thread only.
class SourceChip : public juce::Component, public juce::TooltipClient
{
public:
    SourceChip (juce::String sourceId, juce::String label);
    ~SourceChip() override;

    void setSource (juce::String sourceId, juce::String label, juce::String detail, juce::Colour colour, bool active);
    void setDraggable (bool shouldBeDraggable);
    void setCompact (bool shouldBeCompact);
    void setOnActivate (std::function<void()> callback);
    void setHoverCallbacks (std::function<void (const juce::String&, juce::Colour)> onHoverStart, std::function<void()> onHoverEnd);
    // Where the chip's colour comes from at each paint and drag, in place of the colour that
    // setSource gives: the owner's theme colour of the source, so that it follows a theme change.
    void setColourSource (std::function<juce::Colour()> colourOfSource);
    juce::Colour getColour() const { return colourSource ? colourSource() : colour; }

    const juce::String& getSourceId() const noexcept { return sourceId; }
    bool isDraggable() const noexcept { return draggable; }
    bool isActive() const noexcept { return active; }
    bool isDraggingSource() const noexcept { return dragging; }
    bool isPressed() const noexcept { return pressed; }

    // The picture that follows the pointer during a drag.
    juce::Image createDragImage() const;

    juce::String getTooltip() override { return tooltipText; }

    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    bool keyPressed (const juce::KeyPress& key) override;
    void focusGained (FocusChangeType cause) override;
    void focusLost (FocusChangeType cause) override;
    void paint (juce::Graphics& g) override;
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

    // The 2 x 3 grip dots centred in bounds.
    static void paintGripDots (juce::Graphics& g, juce::Rectangle<float> bounds, juce::Colour colour, bool lively, bool enabled);

private:
    void updateTooltip();
    void activate();

    juce::String sourceId;
    juce::String label;
    juce::String detail;
    juce::Colour colour { juce::Colours::transparentBlack };
    std::function<juce::Colour()> colourSource;
    bool active = false;
    bool draggable = true;
    bool compact = false;
    bool dragging = false;
    bool hovered = false;
    bool pressed = false;
    std::function<void()> onActivate;
    std::function<void (const juce::String&, juce::Colour)> onHoverStart;
    std::function<void()> onHoverEnd;
    juce::String tooltipText;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SourceChip)
};
} // namespace tessik::widgets
