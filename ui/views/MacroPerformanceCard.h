#pragma once

#include "processor/MacroTypes.h"
#include "tessik/widgets/IconButton.h"
#include "ui/widgets/EditableNameLabel.h"

#include <juce_gui_basics/juce_gui_basics.h>

class QuarlowAudioProcessor;

namespace quarlow::ui::widgets
{
// One macro to play: a value ring dragged up and down, the name edited in place, a dice button
// that moves the value at random within the variation amount, and bars that drag the depths of
// the first four assigned targets. It shows its own copy of the macro until the next refresh.
class MacroPerformanceCard : public juce::Component
{
public:
    MacroPerformanceCard (QuarlowAudioProcessor& processor, int macroIndex);
    ~MacroPerformanceCard() override;

    // Re-reads name, value and targets; true (and a repaint) only when something changed.
    bool refresh();
    void setVariationAmount (float amount);
    float getVariationAmount() const noexcept { return variationAmount; }

    // What the card shows (for its owner's checks and the tests).
    float getShownValue() const noexcept { return value; }
    juce::String getDepthText (int row) const;
    juce::Label& getNameLabel() noexcept { return nameLabel; }
    tessik::widgets::IconButton& getDiceButton() noexcept { return diceButton; }
    // The bar rectangle of a shown target row (0..3); empty when the row is not shown.
    juce::Rectangle<int> getTargetBarBounds (int row) const;
    juce::Rectangle<int> getValueArea() const;

    static juce::String depthText (float depth);

    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseDoubleClick (const juce::MouseEvent& e) override;
    juce::MouseCursor getMouseCursor() override;
    void paint (juce::Graphics& g) override;
    void focusGained (FocusChangeType cause) override;
    void focusLost (FocusChangeType cause) override;
    void resized() override;

private:
    // Indices (0..7) of the first four assigned targets, in target order.
    std::vector<int> shownTargets() const;
    int targetBarAt (juce::Point<int> position) const;
    bool inValueHitArea (juce::Point<int> position) const;
    juce::String depthParameterId (int target) const;

    QuarlowAudioProcessor& processor;
    int macroIndex;
    EditableNameLabel nameLabel;
    tessik::widgets::IconButton diceButton;
    juce::String name;
    float value = 0.0f;
    MacroTargets targets;
    float variationAmount = 0.3f;
    float dragStartValue = 0.0f;
    float dragStartY = 0.0f;
    bool dragging = false;
    int depthDragTarget = -1;
    float depthDragStart = 0.0f;
    float depthDragStartX = 0.0f;
    bool hovered = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MacroPerformanceCard)
};
} // namespace quarlow::ui::widgets
