#pragma once

#include "tessik/widgets/FrameTimer.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace quarlow::ui::hosting
{
// The keyboard of an editor that sits in a window another program owns (a plug-in host's). The
// framework gives a component the keyboard only while the system's focus is on the component's
// window, moves it whenever that focus comes and goes, and takes the system's focus for its
// window at every click: in a host, a click on a button left that button holding the keys, so
// Space and Return pressed it instead of reaching the host, while a text field the host kept the
// focus from took no keys at all. In such a window only (the standalone program's desktop window
// keeps the framework's ways):
// - the framework no longer follows the system's focus: the editor's own focus stays where the
//   user put it;
// - only a text field, an open dialog or a menu the user opened holds the keyboard: a click that
//   enters or opens a field gives it the keyboard, and the system's focus is on the editor's window
//   while it has it;
// - anything else that takes the focus (a button, knob, tab, page, the background) gives it up at
//   once, and the system's focus goes back to the host: to the host's window that had it before
//   the click, or the host's window that holds the editor, never another program's;
// - while nothing of the editor's holds the keyboard, keys pressed over it reach the host.
class EmbeddedKeyboardFocus : private juce::ComponentMovementWatcher,
                              private juce::MouseListener,
                              private juce::FocusChangeListener,
                              private tessik::widgets::FrameTimer
{
public:
    explicit EmbeddedKeyboardFocus (juce::Component& editor);
    ~EmbeddedKeyboardFocus() override;

private:
    void componentPeerChanged() override;
    void componentMovedOrResized (bool, bool) override {}
    void componentVisibilityChanged() override {}

    void mouseEnter (const juce::MouseEvent&) override { noteFocusOutside(); }
    void mouseMove (const juce::MouseEvent&) override { noteFocusOutside(); }
    void mouseDown (const juce::MouseEvent& e) override { afterClick (e); }
    void mouseUp (const juce::MouseEvent& e) override { afterClick (e); }
    void mouseDoubleClick (const juce::MouseEvent& e) override { afterClick (e); }
    void globalFocusChanged (juce::Component*) override { followFocus(); }

    // Where the system's focus is while the pointer moves over the editor, as long as it is not
    // the editor's: where it goes back to once no field of the editor needs it.
    void noteFocusOutside();
    void afterClick (const juce::MouseEvent& e);
    // The text field under the pointer (one that a click there entered or opened) takes the
    // keyboard when the framework's own attempt did not give it.
    void giveClickedFieldTheKeyboard (const juce::MouseEvent& e);
    // Holds the keyboard for what may hold it, or gives it back to the host.
    void followFocus();
    void followFocusOnly();
    void holdKeyboard();
    void releaseKeyboard();
    // A menu that a click in this editor opened is open: it has a window of its own and takes no
    // focus, so its keys (arrows, Return, Escape) reach it through the editor's window.
    bool ownMenuIsOpen() const;
    // While such a menu is open: the keyboard goes back once it closes.
    void timerCallback() override;
    static EmbeddedKeyboardFocus*& lastClicked();

    juce::TextEditor* fieldAt (juce::Point<int> screenPosition) const;
    bool isOwn (const juce::Component* candidate) const;
    void* windowHandle() const;

    juce::Component& editor;
    bool embedded = false;
    bool holding = false;
    // Where the system's focus was outside the editor when last seen, and where it goes back to
    // once the keyboard held now is given up.
    unsigned long focusOutside = 0, lastSeenFocus = 0, returnTo = 0;
};
} // namespace quarlow::ui::hosting
