#pragma once

#include "tessik/widgets/CommandButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

namespace quarlow::ui
{
// The guided tutorial's layer over the whole editor: it dims everything but the controls the step
// uses (the one it points at and, for a drag, the one to drag from), rings them and shows a
// bubble with the step's text and its buttons. Only the bubble takes the mouse, so the controls
// under the dimmed area stay usable.
class CoachOverlay : public juce::Component
{
public:
    static constexpr int bubbleWidth = 300;
    static constexpr int bubbleHeight = 128;

    CoachOverlay();
    ~CoachOverlay() override;

    std::function<void()> onCancel;
    std::function<void()> onAssign;

    // The bubble goes beside the target; a drag's source, when the step has one, is left clear
    // and ringed as the target is.
    void setStep (juce::String text, juce::Rectangle<int> target, bool showAssign, juce::Rectangle<int> dragSource = {});
    juce::Rectangle<int> bubbleBounds() const;

    // The bubble beside a target in an area: below a target in the upper half, above one in the
    // lower half, centred without one, never closer than 24 px to the area's edges.
    static juce::Rectangle<int> placeBubble (juce::Rectangle<int> area, juce::Rectangle<int> target);
    struct ButtonPlaces
    {
        juce::Rectangle<int> assign, cancel;
    };
    static ButtonPlaces placeButtons (juce::Rectangle<int> bubble, bool showAssign);
    // The open area around a target: the veil leaves it clear and the ring runs along its edge.
    static juce::Rectangle<float> spotlight (juce::Rectangle<int> target);
    // Where the step text goes in a bubble.
    static juce::Rectangle<int> textArea (juce::Rectangle<int> bubble);
    // True when the step text, wrapped as it is drawn, fits that area without being cut.
    static bool fitsStepArea (const juce::String& text, int width, int height);

    const juce::String& getStepText() const noexcept { return stepText; }
    juce::Rectangle<int> getTargetBounds() const noexcept { return targetBounds; }
    // What the veil leaves open: the target, then the drag's source; the empty ones left out.
    std::vector<juce::Rectangle<int>> getOpenings() const;
    juce::Button& getCancelButton() noexcept { return cancelButton; }
    juce::Button& getAssignButton() noexcept { return assignButton; }

    bool hitTest (int x, int y) override;
    void paint (juce::Graphics& g) override;
    bool keyPressed (const juce::KeyPress& key) override;
    void resized() override;

private:
    void layoutButtons();

    tessik::widgets::CommandButton cancelButton { "Cancel", 0 };
    tessik::widgets::CommandButton assignButton { "Assign for me", 1 };
    juce::String stepText;
    juce::Rectangle<int> targetBounds;
    juce::Rectangle<int> dragSourceBounds;
    bool showAssign = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CoachOverlay)
};
} // namespace quarlow::ui
