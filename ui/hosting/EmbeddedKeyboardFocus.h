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
//   and not the host's shortcuts; once no field has it, the focus goes back to where it was
//   before the click that opened the field, and keys the editor does not use reach the host
//   again.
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

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent& e) override { giveClickedFieldTheKeyboard (e); }
    void mouseUp (const juce::MouseEvent& e) override { giveClickedFieldTheKeyboard (e); }
    void mouseDoubleClick (const juce::MouseEvent& e) override { giveClickedFieldTheKeyboard (e); }
    void globalFocusChanged (juce::Component* focused) override;

    // The text field under the pointer (one that a click there entered or opened) takes the
    // keyboard when the framework's own attempt did not give it.
    void giveClickedFieldTheKeyboard (const juce::MouseEvent& e);
    // The system's focus on the window for as long as a field has the keyboard.
    void holdSystemFocus();
    juce::TextEditor* fieldAt (juce::Point<int> screenPosition) const;
    bool isOwnField (juce::Component* candidate) const;
    void* windowHandle() const;

    juce::Component& editor;
    bool embedded = false;
    bool holdingSystemFocus = false;
    // Where the system's focus was before a field took it; and where it was outside the window
    // when the pointer last came in (the framework takes it on the click that opens a field).
    unsigned long focusBeforeField = 0, focusOutside = 0;
};
} // namespace quarlow::ui::hosting
