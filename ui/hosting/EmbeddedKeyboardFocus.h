#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace quarlow::ui::hosting
{
// Typing into the editor's text fields while the editor sits in a window that another program
// owns (a plug-in host's). The framework gives a component the keyboard only while the system's
// focus is on the component's window, and moves it whenever that focus comes and goes: in a host
// whose own window keeps or takes back the focus, a click in a text field left the keyboard with
// whatever had it before (a button, which Return then pressed), and a field that did get it lost
// it again at once. In such a window only (nothing changes on the desktop of the standalone
// program):
// - the framework no longer follows the system's focus: the editor's own focus stays where the
//   user put it;
// - a click that enters or opens a text field gives that field the keyboard;
// - while a field has it, the system's focus is on the editor's window, so keys reach the field
//   and not the host's shortcuts; once no field has it, the focus goes back to where it was,
//   and keys the editor does not use reach the host again.
class EmbeddedKeyboardFocus : private juce::ComponentMovementWatcher,
                              private juce::MouseListener,
                              private juce::FocusChangeListener
{
public:
    explicit EmbeddedKeyboardFocus (juce::Component& editor);
    ~EmbeddedKeyboardFocus() override;

private:
    void componentPeerChanged() override;
    void componentMovedOrResized (bool, bool) override {}
    void componentVisibilityChanged() override {}

    void mouseDown (const juce::MouseEvent& e) override { giveClickedFieldTheKeyboard (e); }
    void mouseUp (const juce::MouseEvent& e) override { giveClickedFieldTheKeyboard (e); }
    void mouseDoubleClick (const juce::MouseEvent& e) override { giveClickedFieldTheKeyboard (e); }
    void globalFocusChanged (juce::Component* focused) override;

    // The text field under the pointer (one that a click there entered or opened) takes the
    // keyboard when the framework's own attempt did not give it.
    void giveClickedFieldTheKeyboard (const juce::MouseEvent& e);
    juce::TextEditor* fieldAt (juce::Point<int> screenPosition) const;
    bool isOwnField (juce::Component* candidate) const;
    void* windowHandle() const;

    juce::Component& editor;
    bool embedded = false;
    bool holdingSystemFocus = false;
    unsigned long focusBeforeField = 0;
};
} // namespace quarlow::ui::hosting
