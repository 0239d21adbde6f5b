#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace tessik::widgets
{
// A modal surface that covers its parent, dims it around a centred popup rectangle, hosts one
// content component there, and dismisses itself on Escape or a click outside the popup, giving
// the focus back to whoever had it before. While shown it owns the keyboard: the focus stays
// inside it (it takes it back when anything else in its window takes it, such as the button of a
// menu whose item opened it), Tab goes round its own controls, Space operates its focused button,
// and no key reaches the components behind it.
class FloatingPanel : public juce::Component, private juce::FocusChangeListener
{
public:
    FloatingPanel();
    ~FloatingPanel() override;

    // Called once after each dismissal; it may delete the panel or its owner.
    std::function<void()> onDismiss;

    // The owner keeps the content alive; a replaced content is removed, not deleted.
    void setContent (juce::Component* content);
    juce::Component* getContent() const noexcept { return content; }
    void setPreferredContentSize (int width, int height);
    // 0 from above, 1 from below, 2 from the left, 3 from the right, 4 fade only.
    void setSlideDirection (int direction);
    void setPanelTitle (juce::String title);
    // The control inside the panel that takes the focus when it opens (the content when unset).
    void setInitialFocus (juce::Component* control) { initialFocus = control; }

    void setDimBackdrop (bool shouldDim) { dimBackdrop = shouldDim; repaint(); }
    void setDismissOnEscape (bool shouldDismiss) noexcept { dismissOnEscape = shouldDismiss; }
    void setDismissOnClickOutside (bool shouldDismiss) noexcept { dismissOnClickOutside = shouldDismiss; }

    void show();
    void dismiss();
    bool isShown() const noexcept { return shown; }

    // The popup rectangle, and the content's place inside it.
    juce::Rectangle<int> getPanelBounds() const;
    juce::Rectangle<int> getContentBounds() const;

    void paint (juce::Graphics& g) override;
    void paintOverChildren (juce::Graphics& g) override;
    void resized() override;
    void parentSizeChanged() override;
    void parentHierarchyChanged() override;
    void mouseDown (const juce::MouseEvent& event) override;
    void inputAttemptWhenModal() override;
    bool keyPressed (const juce::KeyPress& key) override;
    bool keyStateChanged (bool isKeyDown) override;
    std::unique_ptr<juce::ComponentTraverser> createKeyboardFocusTraverser() override;

private:
    void fillParent();
    bool isInWindow() const;
    bool holds (const juce::Component* c) const { return c != nullptr && (c == this || isParentOf (c)); }
    void focusInside();
    void globalFocusChanged (juce::Component* focused) override;

    juce::Component* content = nullptr;
    int slideDirection = 4;
    bool dimBackdrop = true;
    bool dismissOnEscape = true;
    bool dismissOnClickOutside = true;
    bool shown = false;
    int margin = 24;
    int preferredWidth = 0;
    int preferredHeight = 0;
    juce::String title { "Floating panel" };
    juce::Component::SafePointer<juce::Component> previousFocus;
    juce::Component::SafePointer<juce::Component> initialFocus;
    juce::Component::SafePointer<juce::Component> lastFocusInside;

    JUCE_DECLARE_WEAK_REFERENCEABLE (FloatingPanel)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FloatingPanel)
};
} // namespace tessik::widgets
