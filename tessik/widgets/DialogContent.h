#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace tessik::widgets
{
class FloatingPanel;

// What the modal dialogs hosted by a DialogOwner share: the framed surface with its title, the
// inner area, Return to confirm, the accessibility actions (press confirms, toggle cancels), and
// resolving at most once: the panel closes before the chosen callback runs, and nothing touches
// the content afterwards (closing the panel may delete it).
class DialogContent : public juce::Component
{
public:
    DialogContent (const juce::String& title, const juce::String& description, std::function<void()> onCancel);

    // What DialogOwner asks of its content.
    void setPanel (FloatingPanel* p) noexcept { panel = p; }
    bool isResolved() const noexcept { return resolved; }
    void abandon(); // forgets every callback: the dialog closes with its parent
    void cancel();

    virtual void confirm() = 0;

    bool keyPressed (const juce::KeyPress& key) override;
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

protected:
    // The area inside the frame's padding.
    juce::Rectangle<int> inner() const;

    // Paints the frame and the title; answers the inner area below the title.
    juce::Rectangle<int> paintFrameAndTitle (juce::Graphics& g);

    // Marks the dialog resolved; false when it already was, and the outcome must do nothing.
    bool beginResolving() noexcept;
    // A whole outcome: resolves, closes the panel, then runs the callback taken from the slot.
    void resolveWith (std::function<void()>& slot);
    void dismissPanel();

    // Called by abandon() to forget the callbacks the dialog itself holds.
    virtual void forgetCallbacks() {}

private:
    std::function<void()> onCancel;
    FloatingPanel* panel = nullptr;
    bool resolved = false;
};
} // namespace tessik::widgets
