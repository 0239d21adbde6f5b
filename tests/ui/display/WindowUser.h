#pragma once

#include "ui/UiTestSupport.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace quarlow::test
{
// A user at a window on the desktop: the pointer and the keys go to the window's peer as the
// display server hands them over, so the framework decides which component takes each event and
// where the keyboard focus goes, as it does for a person. Positions are given in a component's
// own coordinates; the window must hold the component and be showing.
class WindowUser
{
public:
    explicit WindowUser (juce::Component& windowToUse) : window (windowToUse) {}

    void moveTo (juce::Component& c, juce::Point<float> local) { send (at (c, local), {}); }

    void click (juce::Component& c, juce::Point<float> local)
    {
        pressAndRelease (at (c, local));
        pause();
    }
    void click (juce::Component& c) { click (c, c.getLocalBounds().toFloat().getCentre()); }

    // Two clicks at once, as the framework counts a double-click.
    void doubleClick (juce::Component& c, juce::Point<float> local)
    {
        const auto p = at (c, local);
        pressAndRelease (p);
        pressAndRelease (p);
        pause();
    }
    void doubleClick (juce::Component& c) { doubleClick (c, c.getLocalBounds().toFloat().getCentre()); }

    // Press at from, move to to in even steps with the button held, release there. The messages
    // posted meanwhile run between the steps, as they do while a hand moves.
    void drag (juce::Component& c, juce::Point<float> from, juce::Point<float> to, int steps = 12)
    {
        const auto start = at (c, from), end = at (c, to);
        send (start, {});
        send (start, left());
        for (int i = 1; i <= steps; ++i)
        {
            send (start + (end - start) * ((float) i / (float) steps), left());
            settle (4);
        }
        send (end, {});
        settle();
        pause();
    }

    // Picks the item with this text in the popup menu open in the window (the program's menus
    // open inside it), as a hand does: onto the item, press, release. False when no such item
    // shows within the time.
    bool chooseMenuItem (const juce::String& text, int timeoutMilliseconds = 3000)
    {
        juce::Component* item = nullptr;
        if (! pumpMessagesUntil ([&] { return (item = findMenuItem (window, text)) != nullptr; }, timeoutMilliseconds))
            return false;
        // A menu takes no release in its first quarter second: the one that opened it.
        settle (300);
        if ((item = findMenuItem (window, text)) == nullptr)
            return false;
        moveTo (*item, item->getLocalBounds().toFloat().getCentre());
        settle (60);
        click (*item);
        settle (60);
        return true;
    }

    // A showing menu item of that text among root's descendants, or null.
    static juce::Component* findMenuItem (juce::Component& root, const juce::String& text)
    {
        for (auto* child : root.getChildren())
        {
            if (auto* handler = child->getAccessibilityHandler();
                handler != nullptr && handler->getRole() == juce::AccessibilityRole::menuItem && handler->getTitle() == text
                && child->isShowing())
                return child;
            if (auto* found = findMenuItem (*child, text))
                return found;
        }
        return nullptr;
    }

    // A key as the window receives it: to the focused component, bubbling up from there.
    bool press (const juce::KeyPress& key)
    {
        const bool used = window.getPeer()->handleKeyPress (key);
        settle();
        return used;
    }
    bool press (int keyCode, juce::juce_wchar character = 0) { return press (juce::KeyPress (keyCode, {}, character)); }

    // Typed key by key.
    void type (const juce::String& text)
    {
        for (auto c : text)
            press (juce::KeyPress ((int) c, {}, c));
    }

    // Lets posted messages (async updates, callAsync, timers due) run.
    static void settle (int milliseconds = 20)
    {
        pumpMessagesUntil ([] { return false; }, milliseconds);
    }

private:
    static juce::ModifierKeys left() { return juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier); }

    void pressAndRelease (juce::Point<float> inWindow)
    {
        send (inWindow, {});
        send (inWindow, left());
        send (inWindow, {});
        settle();
    }

    // Longer than the double-click time: the next press starts a new click.
    void pause() { time += 1000; }

    juce::Point<float> at (juce::Component& c, juce::Point<float> local) const
    {
        // Through every transform on the way (the editor scales its content).
        return window.getLocalPoint (&c, local);
    }

    void send (juce::Point<float> inWindow, juce::ModifierKeys buttons)
    {
        time += 7;
        // The windowing layer records the buttons held before it hands an event on; menus read them there.
        juce::ModifierKeys::currentModifiers = juce::ModifierKeys::currentModifiers.withoutMouseButtons().withFlags (buttons.getRawFlags());
        window.getPeer()->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, inWindow, buttons,
                                            juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation, time);
    }

    juce::Component& window;
    juce::int64 time = juce::Time::currentTimeMillis();
};
} // namespace quarlow::test
