#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace quarlow::test
{
// Mouse and keys as a person gives them: the display server's test extension makes the events,
// and the server sends them to whichever window it would for real input (the window under the
// pointer, the one with the system's focus), focus changes and all. Each call returns once the
// program has handled the event and the messages it posted in answer (or, when the event never
// reaches the program, as a key while no window of the program has the focus, once a round trip
// to the server shows that). It also reads back what the screen shows. Message thread only; one
// at a time per process.
class DisplayServerInput
{
public:
    DisplayServerInput();
    ~DisplayServerInput();

    // False without a display, or when the display has no test extension.
    bool isAvailable() const noexcept;

    // Screen positions in the framework's coordinates (the virtual display has no scaling).
    void moveTo (juce::Point<int> screenPosition);
    void press (int button = 1);
    void release (int button = 1);
    // Two clicks at one place a moment apart are one click each, never a double-click. A
    // double-click there within twice the framework's double-click time of a click counts as
    // that click's second and third: wait that out where it matters.
    void click (juce::Point<int> screenPosition, int button = 1);
    void doubleClick (juce::Point<int> screenPosition);
    // Press, move there in steps, release.
    void drag (juce::Point<int> from, juce::Point<int> to, int steps = 8);
    // Turns the mouse wheel where the pointer is, one notch at a time: positive notches towards
    // the user (the page scrolls down), negative away; Ctrl held as the modifiers say.
    void wheel (int notches, juce::ModifierKeys modifiers = {});

    // The middle of a component's area on screen, and a point of it given in its own coordinates.
    static juce::Point<int> centreOf (const juce::Component& component);
    static juce::Point<int> onScreen (const juce::Component& component, juce::Point<int> local);
    void clickOn (const juce::Component& component) { click (centreOf (component)); }

    // The same gestures at points given in a component's own coordinates (through every transform
    // on the way: the editor scales its content).
    void moveTo (const juce::Component& component, juce::Point<float> local) { moveTo (toScreen (component, local)); }
    void click (const juce::Component& component) { clickOn (component); }
    void click (const juce::Component& component, juce::Point<float> local) { click (toScreen (component, local)); }
    void doubleClick (const juce::Component& component) { doubleClick (centreOf (component)); }
    void doubleClick (const juce::Component& component, juce::Point<float> local) { doubleClick (toScreen (component, local)); }
    void drag (const juce::Component& component, juce::Point<float> from, juce::Point<float> to, int steps = 8)
    {
        drag (toScreen (component, from), toScreen (component, to), steps);
    }

    // A showing item of a popup menu that reads this text: among root's descendants, or in any
    // window on the desktop (the program's menus open in windows of their own). Null when none.
    static juce::Component* findMenuItem (juce::Component& root, const juce::String& text);
    static juce::Component* findMenuItem (const juce::String& text);
    static bool anyMenuOpen();
    // Picks that item once its menu shows, as a hand does: onto the item, then a click, and waits
    // for the menu to close. False when it never shows (or never closes) within the deadline.
    bool chooseMenuItem (const juce::String& text);

    // Waits until the keyboard focus is where the test wants it (focusIsThere), in a window that
    // has the system's focus and has heard of it: keys typed then reach that component. (A window
    // that hears of the focus late gives it back to whatever last had it, and a text field that
    // takes it again selects its text.) False when that never comes.
    static bool keysReach (const std::function<bool()>& focusIsThere);

    // Lets the program catch up: handles every event the server has sent it so far, every
    // message posted so far and the parameter changes waiting for the change pump (catchUp). What
    // a test did before has then been dealt with; a timer not yet due has not run. The marker to
    // wait for where a test checks that something did not happen.
    static void settle();

    // A key by its framework key code (letters, digits, space, KeyPress::returnKey, tabKey,
    // escapeKey, the arrow keys...), with Shift and Ctrl held as the modifiers say.
    // Characters that need Shift on the keyboard's layout ('+', '_', ...) get it.
    void key (int keyCode, juce::ModifierKeys modifiers = {});
    void key (const juce::KeyPress& press) { key (press.getKeyCode(), press.getModifiers()); }
    // Each character typed on its own key, upper case with Shift.
    void type (const juce::String& text);

    // What the screen shows in that area now (the part of it on the screen).
    juce::Image grab (juce::Rectangle<int> screenArea);

private:
    struct Connection;
    void keyEvent (unsigned long keysym, bool down);
    void buttonEvent (int button, bool down);
    void motion (juce::Point<int> screenPosition);
    bool needsShift (unsigned long keysym) const;
    static juce::Point<int> toScreen (const juce::Component& component, juce::Point<float> local);
    std::unique_ptr<Connection> connection;
    juce::Point<int> lastClick { -1, -1 };
    juce::uint32 lastClickTime = 0;
};
} // namespace quarlow::test
