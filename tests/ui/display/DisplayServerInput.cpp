// The display server's headers define names (None, Bool, Status...) that clash with the
// framework's and the tests': this file includes them alone, outside the batches.
#include "DisplayServerInput.h"

#include "ui/UiTestSupport.h"
#include "ui/display/PendingDisplayEvents.h"

#include <X11/Xlib.h>
#include <X11/XKBlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <set>

// The server's headers name its event types as macros that the framework uses as class names.
#undef KeyPress
#undef KeyRelease

namespace quarlow::test
{
namespace
{
constexpr int holdMs = 60;
// A move is not waited for as long as a press: the framework may report a move within a drag at
// a point of its own (a scaled component's), and the press or release after it is waited for
// in full anyway. No check rests on a move having arrived.
constexpr int moveArrivalMs = 200;
constexpr int extendedKeyFlag = 0x10000000; // the framework's mark on keys outside Latin-1 (X11 build)

// The framework's key code of a key symbol, as its X11 key table makes it.
int keyCodeFor (unsigned long keysym)
{
    if ((keysym & 0xff00) != 0xff00)
        return (int) keysym;
    const int low = (int) (keysym & 0xff);
    const bool plain = keysym == XK_Tab || keysym == XK_Return || keysym == XK_Escape || keysym == XK_BackSpace;
    return plain ? low : (low | extendedKeyFlag);
}

// The key symbol of a framework key code (the reverse of keyCodeFor).
unsigned long keysymFor (int keyCode)
{
    if ((keyCode & extendedKeyFlag) != 0)
        return 0xff00ul | (unsigned long) (keyCode & 0xff);
    if (keyCode == juce::KeyPress::tabKey || keyCode == juce::KeyPress::returnKey || keyCode == juce::KeyPress::escapeKey
        || keyCode == juce::KeyPress::backspaceKey)
        return 0xff00ul | (unsigned long) keyCode;
    return (unsigned long) keyCode;
}

juce::ModifierKeys::Flags buttonFlag (int button)
{
    switch (button)
    {
        case 2: return juce::ModifierKeys::middleButtonModifier;
        case 3: return juce::ModifierKeys::rightButtonModifier;
        default: return juce::ModifierKeys::leftButtonModifier;
    }
}

// Hears where the program last saw the pointer.
struct PointerWatch : juce::MouseListener
{
    void mouseMove (const juce::MouseEvent& e) override { seen = e.getScreenPosition(); }
    void mouseDrag (const juce::MouseEvent& e) override { seen = e.getScreenPosition(); }
    void mouseDown (const juce::MouseEvent& e) override
    {
        seen = e.getScreenPosition();
        ++presses;
    }
    void mouseUp (const juce::MouseEvent& e) override
    {
        seen = e.getScreenPosition();
        ++releases;
    }
    void mouseEnter (const juce::MouseEvent& e) override { seen = e.getScreenPosition(); }
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override { ++wheels; }
    juce::Point<int> seen { -1, -1 };
    int presses = 0, releases = 0, wheels = 0;
};
} // namespace

struct DisplayServerInput::Connection
{
    Display* display = nullptr;
    bool testExtension = false;
    juce::Point<int> pointer { -1, -1 };
    PointerWatch watch;
    // Keys held now whose repeat the server had on before they went down.
    std::set<unsigned int> repeatToRestore;

    Connection()
    {
        display = XOpenDisplay (nullptr);
        if (display == nullptr)
            return;
        int eventBase = 0, errorBase = 0, major = 0, minor = 0;
        testExtension = XTestQueryExtension (display, &eventBase, &errorBase, &major, &minor) != 0;
        juce::Desktop::getInstance().addGlobalMouseListener (&watch);
    }

    ~Connection()
    {
        juce::Desktop::getInstance().removeGlobalMouseListener (&watch);
        if (display != nullptr)
            XCloseDisplay (display);
    }

    // A key stays down until a slow program (a sanitizer build on busy cores) has taken the
    // press in: longer than the server waits before it repeats a held key, and a repeated
    // Escape or letter is a second key the test never gave. The server repeats no key while it
    // is held here, and as before once it is up.
    void holdWithoutRepeat (unsigned int keycode, bool down)
    {
        if (down)
        {
            XKeyboardState state {};
            XGetKeyboardControl (display, &state);
            if ((state.auto_repeats[keycode / 8] & (1 << (keycode % 8))) == 0)
                return;
            repeatToRestore.insert (keycode);
            setRepeat (keycode, false);
        }
        else if (repeatToRestore.erase (keycode) > 0)
        {
            setRepeat (keycode, true);
        }
    }

    void setRepeat (unsigned int keycode, bool on)
    {
        XKeyboardControl control {};
        control.key = (int) keycode;
        control.auto_repeat_mode = on ? AutoRepeatModeOn : AutoRepeatModeOff;
        XChangeKeyboardControl (display, KBKey | KBAutoRepeatMode, &control);
    }

    // The server has made the events: they are on their way to the program.
    void sent() const { XSync (display, False); }

    // Sends what was made and returns once the program has handled it. An event the server
    // sends to a window of the program (one under the pointer, one with the focus) is waited for
    // as long as a state is; one that goes to no window of the program never arrives, and a round
    // trip to the server is all it is given. The messages the program posts in answer run when
    // the gesture ends (finished): a hand's double-click does not wait for them between its
    // presses either.
    void deliver (const std::function<bool()>& arrived, bool reachesTheProgram, int deadlineMs = stateDeadlineMs) const
    {
        sent();
        if (reachesTheProgram)
            pumpMessagesUntil (arrived, deadlineMs);
        else if (! arrived())
            handlePendingDisplayEvents();
    }

    // Whether the server sends pointer events there to a window of the program: the virtual
    // display shows no other program's windows. (The server keeps the pointer on the screen.)
    bool programWindowAt (juce::Point<int> screenPosition) const
    {
        const juce::Rectangle<int> screen (0, 0, DisplayWidth (display, DefaultScreen (display)), DisplayHeight (display, DefaultScreen (display)));
        return screen.contains (screenPosition) && juce::Desktop::getInstance().findComponentAt (screenPosition) != nullptr;
    }

    // Whether the server sends keys to a window of the program.
    static bool programHasTheFocus()
    {
        for (int i = 0; i < juce::ComponentPeer::getNumPeers(); ++i)
            if (auto* peer = juce::ComponentPeer::getPeer (i); peer != nullptr && peer->isFocused())
                return true;
        return false;
    }

    static void finished() { pumpPostedMessages(); }
};

DisplayServerInput::DisplayServerInput() : connection (std::make_unique<Connection>()) {}

DisplayServerInput::~DisplayServerInput()
{
    // Nothing stays held for the next test.
    if (isAvailable())
    {
        for (int button = 1; button <= 3; ++button)
            if (juce::ModifierKeys::currentModifiers.getRawFlags() & buttonFlag (button))
                release (button);
    }
}

bool DisplayServerInput::isAvailable() const noexcept
{
    return connection->display != nullptr && connection->testExtension;
}

void DisplayServerInput::moveTo (juce::Point<int> p)
{
    motion (p);
    Connection::finished();
}

void DisplayServerInput::motion (juce::Point<int> p)
{
    if (! isAvailable())
        return;
    const bool already = connection->pointer == p;
    XTestFakeMotionEvent (connection->display, -1, p.x, p.y, CurrentTime);
    connection->pointer = p;
    // A move to where the pointer is makes no event.
    if (already)
        connection->sent();
    else
        connection->deliver ([this, p] { return connection->watch.seen == p; }, connection->programWindowAt (p), moveArrivalMs);
}

void DisplayServerInput::buttonEvent (int button, bool down)
{
    if (! isAvailable())
        return;
    const auto flag = buttonFlag (button);
    const auto flagIs = [flag] (bool isDown) { return ((juce::ModifierKeys::currentModifiers.getRawFlags() & flag) != 0) == isDown; };
    // The button's flag tells that the event arrived only when it changes: one left standing by an
    // earlier release that reached none of the program's windows would let the wait end before the
    // event is handled, and the next step would run ahead of it.
    const bool flagTells = ! flagIs (down);
    const auto& watch = connection->watch;
    const int before = down ? watch.presses : watch.releases;
    XTestFakeButtonEvent (connection->display, (unsigned int) button, down ? True : False, CurrentTime);
    connection->deliver ([&] { return (down ? watch.presses : watch.releases) != before || (flagTells && flagIs (down)); },
                         connection->programWindowAt (connection->pointer));
}

void DisplayServerInput::press (int button)
{
    buttonEvent (button, true);
    Connection::finished();
}

void DisplayServerInput::release (int button)
{
    buttonEvent (button, false);
    Connection::finished();
}

void DisplayServerInput::click (juce::Point<int> p, int button)
{
    // The framework counts a second press near the first within its double-click time as a
    // double-click: the hand waits that out.
    const auto doubleClickMs = (juce::uint32) juce::MouseEvent::getDoubleClickTimeout() + 50;
    const auto since = juce::Time::getMillisecondCounter() - lastClickTime;
    if (lastClick.getDistanceFrom (p) < 8 && since < doubleClickMs)
        pumpMessagesFor ((int) (doubleClickMs - since));
    moveTo (p);
    buttonEvent (button, true);
    // A person's click holds the button for a moment: a popup menu, which looks at the buttons
    // on a timer, sees it down and then up. A pause of the gesture, not a wait for a state.
    pumpMessagesFor (holdMs);
    buttonEvent (button, false);
    Connection::finished();
    lastClick = p;
    lastClickTime = juce::Time::getMillisecondCounter();
}

void DisplayServerInput::doubleClick (juce::Point<int> p)
{
    moveTo (p);
    for (int i = 0; i < 2; ++i)
    {
        buttonEvent (1, true);
        buttonEvent (1, false);
    }
    Connection::finished();
    // A click right after is a click of its own.
    lastClick = p;
    lastClickTime = juce::Time::getMillisecondCounter();
}

void DisplayServerInput::drag (juce::Point<int> from, juce::Point<int> to, int steps)
{
    moveTo (from);
    buttonEvent (1, true);
    steps = juce::jmax (1, steps);
    for (int i = 1; i <= steps; ++i)
        motion (from + (to - from) * i / steps);
    buttonEvent (1, false);
    Connection::finished();
}

void DisplayServerInput::wheel (int notches, juce::ModifierKeys modifiers)
{
    if (! isAvailable())
        return;
    if (modifiers.isCtrlDown())
        keyEvent (XK_Control_L, true);
    // The server reports a wheel as the presses of buttons 4 (away) and 5 (towards the user).
    const unsigned int button = notches > 0 ? 5u : 4u;
    for (int i = 0; i < std::abs (notches); ++i)
    {
        const int before = connection->watch.wheels;
        XTestFakeButtonEvent (connection->display, button, True, CurrentTime);
        XTestFakeButtonEvent (connection->display, button, False, CurrentTime);
        connection->deliver ([&] { return connection->watch.wheels != before; }, connection->programWindowAt (connection->pointer));
    }
    if (modifiers.isCtrlDown())
        keyEvent (XK_Control_L, false);
    Connection::finished();
}

juce::Point<int> DisplayServerInput::centreOf (const juce::Component& component)
{
    return component.localPointToGlobal (component.getLocalBounds().getCentre());
}

juce::Point<int> DisplayServerInput::onScreen (const juce::Component& component, juce::Point<int> local)
{
    return component.localPointToGlobal (local);
}

juce::Point<int> DisplayServerInput::toScreen (const juce::Component& component, juce::Point<float> local)
{
    return component.localPointToGlobal (local).roundToInt();
}

juce::Component* DisplayServerInput::findMenuItem (juce::Component& root, const juce::String& text)
{
    for (auto* child : root.getChildren())
    {
        if (! child->isVisible())
            continue;
        if (auto* handler = child->getAccessibilityHandler();
            handler != nullptr && handler->getRole() == juce::AccessibilityRole::menuItem && handler->getTitle() == text && child->isShowing())
            return child;
        if (auto* found = findMenuItem (*child, text))
            return found;
    }
    return nullptr;
}

juce::Component* DisplayServerInput::findMenuItem (const juce::String& text)
{
    auto& desktop = juce::Desktop::getInstance();
    for (int i = desktop.getNumComponents(); --i >= 0;)
        if (auto* top = desktop.getComponent (i); top != nullptr && top->isVisible())
            if (auto* found = findMenuItem (*top, text))
                return found;
    return nullptr;
}

bool DisplayServerInput::anyMenuOpen()
{
    auto& desktop = juce::Desktop::getInstance();
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (auto* top = desktop.getComponent (i); top != nullptr && top->isVisible())
            if (auto* handler = top->getAccessibilityHandler(); handler != nullptr && handler->getRole() == juce::AccessibilityRole::popupMenu)
                return true;
    return false;
}

bool DisplayServerInput::chooseMenuItem (const juce::String& text)
{
    juce::Component::SafePointer<juce::Component> item;
    if (! pumpMessagesUntil ([&] { return (item = findMenuItem (text)) != nullptr; }))
        return false;
    // A menu takes no release in its first quarter second (the one of the press that opened it):
    // the hand is never that quick. A pause of the gesture, not a wait for a state.
    pumpMessagesFor (300);
    if (! pumpMessagesUntil ([&] { return (item = findMenuItem (text)) != nullptr; }))
        return false;
    moveTo (centreOf (*item));
    // The menu lights the item under the pointer (on the move, or on its timer), and takes the
    // click for the item lit.
    const auto lit = [&item]
    {
        auto* handler = item != nullptr ? item->getAccessibilityHandler() : nullptr;
        return handler != nullptr && handler->getCurrentState().isFocused();
    };
    if (! pumpMessagesUntil (lit))
        return false;
    clickOn (*item);
    // The menu closes once it has acted on the item.
    return pumpMessagesUntil ([&item] { return item == nullptr || ! item->isShowing(); });
}

bool DisplayServerInput::keysReach (const std::function<bool()>& focusIsThere)
{
    const auto focused = [&focusIsThere]
    {
        auto* component = juce::Component::getCurrentlyFocusedComponent();
        auto* peer = component != nullptr ? component->getPeer() : nullptr;
        return focusIsThere() && peer != nullptr && peer->isFocused();
    };
    return pumpMessagesUntil (
        [&]
        {
            if (! focused())
                return false;
            handlePendingDisplayEvents();
            return focused();
        });
}

void DisplayServerInput::settle()
{
    handlePendingDisplayEvents();
    catchUp();
}

void DisplayServerInput::keyEvent (unsigned long keysym, bool down)
{
    const auto keycode = XKeysymToKeycode (connection->display, (KeySym) keysym);
    if (keycode == 0)
        return;
    if (down)
        connection->holdWithoutRepeat (keycode, true);
    XTestFakeKeyEvent (connection->display, keycode, down ? True : False, CurrentTime);
    if (! down)
        connection->holdWithoutRepeat (keycode, false);
    const int code = keyCodeFor (keysym);
    connection->deliver ([code, down] { return juce::KeyPress::isKeyCurrentlyDown (code) == down; }, Connection::programHasTheFocus());
}

void DisplayServerInput::key (int keyCode, juce::ModifierKeys modifiers)
{
    if (! isAvailable())
        return;
    const auto keysym = keysymFor (keyCode);
    const bool shift = modifiers.isShiftDown() || needsShift (keysym), ctrl = modifiers.isCtrlDown();
    if (ctrl)
        keyEvent (XK_Control_L, true);
    if (shift)
        keyEvent (XK_Shift_L, true);
    keyEvent (keysym, true);
    keyEvent (keysym, false);
    if (shift)
        keyEvent (XK_Shift_L, false);
    if (ctrl)
        keyEvent (XK_Control_L, false);
    Connection::finished();
}

// A symbol on the upper level of its key ('+' over '=' on most layouts) is typed with Shift.
bool DisplayServerInput::needsShift (unsigned long keysym) const
{
    const auto keycode = XKeysymToKeycode (connection->display, (KeySym) keysym);
    return keycode != 0 && XkbKeycodeToKeysym (connection->display, keycode, 0, 0) != (KeySym) keysym
           && XkbKeycodeToKeysym (connection->display, keycode, 0, 1) == (KeySym) keysym;
}

void DisplayServerInput::type (const juce::String& text)
{
    for (auto c : text)
    {
        const bool upper = juce::CharacterFunctions::isUpperCase (c);
        key ((int) (upper ? juce::CharacterFunctions::toLowerCase (c) : c),
             upper ? juce::ModifierKeys (juce::ModifierKeys::shiftModifier) : juce::ModifierKeys());
    }
}

juce::Image DisplayServerInput::grab (juce::Rectangle<int> area)
{
    if (connection->display == nullptr || area.isEmpty())
        return {};
    auto* display = connection->display;
    // Only what lies on the screen can be read back.
    const juce::Rectangle<int> screen (0, 0, DisplayWidth (display, DefaultScreen (display)), DisplayHeight (display, DefaultScreen (display)));
    area = area.getIntersection (screen);
    if (area.isEmpty())
        return {};
    XImage* pixels = XGetImage (display, DefaultRootWindow (display), area.getX(), area.getY(), (unsigned int) area.getWidth(),
                                (unsigned int) area.getHeight(), AllPlanes, ZPixmap);
    if (pixels == nullptr)
        return {};
    juce::Image image (juce::Image::RGB, area.getWidth(), area.getHeight(), false);
    {
        const juce::Image::BitmapData out (image, juce::Image::BitmapData::writeOnly);
        const bool direct = pixels->bits_per_pixel == 32 && pixels->red_mask == 0xff0000 && pixels->green_mask == 0xff00
                            && pixels->blue_mask == 0xff;
        for (int y = 0; y < area.getHeight(); ++y)
            for (int x = 0; x < area.getWidth(); ++x)
            {
                const auto p = direct ? reinterpret_cast<const juce::uint32*> (pixels->data + y * pixels->bytes_per_line)[x]
                                      : (juce::uint32) XGetPixel (pixels, x, y);
                out.setPixelColour (x, y, juce::Colour ((juce::uint8) ((p >> 16) & 0xff), (juce::uint8) ((p >> 8) & 0xff), (juce::uint8) (p & 0xff)));
            }
    }
    XDestroyImage (pixels);
    return image;
}
} // namespace quarlow::test
