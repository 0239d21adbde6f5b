#include "EmbeddedKeyboardFocus.h"

#include "EmbeddedKeyHolders.h"
#include "EmbeddedWindowFocus.h"
#include "ui/QueuedWindowEvents.h"

namespace quarlow::ui::hosting
{
EmbeddedKeyboardFocus::EmbeddedKeyboardFocus (juce::Component& e) : juce::ComponentMovementWatcher (&e), editor (e)
{
    editor.addMouseListener (this, true);
    juce::Desktop::getInstance().addFocusChangeListener (this);
    componentPeerChanged();
}

EmbeddedKeyboardFocus::~EmbeddedKeyboardFocus()
{
    stopTimer();
    if (lastClicked() == this)
        lastClicked() = nullptr;
    juce::Desktop::getInstance().removeFocusChangeListener (this);
    editor.removeMouseListener (this);
    if (embedded)
        releaseKeyboard();
}

void* EmbeddedKeyboardFocus::windowHandle() const
{
    auto* peer = editor.getPeer();
    return peer != nullptr ? peer->getNativeHandle() : nullptr;
}

void EmbeddedKeyboardFocus::componentPeerChanged()
{
    holding = false;
    focusOutside = lastSeenFocus = returnTo = 0;
    embedded = isEmbeddedWindow (windowHandle());
    if (! embedded)
        return;
    setWindowTakesKeys (windowHandle(), false);
    noteFocusOutside();
}

void EmbeddedKeyboardFocus::noteFocusOutside()
{
    if (! embedded || holding)
        return;
    const auto now = systemFocus();
    if (now == lastSeenFocus)
        return;
    lastSeenFocus = now;
    if (! holdsSystemFocus (windowHandle()))
        focusOutside = now;
    dispatchQueuedWindowEventsSoon();
}

bool EmbeddedKeyboardFocus::isOwn (const juce::Component* candidate) const
{
    return candidate != nullptr && (candidate == &editor || editor.isParentOf (candidate));
}

juce::TextEditor* EmbeddedKeyboardFocus::fieldAt (juce::Point<int> screenPosition) const
{
    auto* hit = editor.getComponentAt (editor.getLocalPoint (nullptr, screenPosition));
    if (hit == nullptr)
        return nullptr;
    if (auto* field = dynamic_cast<juce::TextEditor*> (hit))
        return field;
    return hit->findParentComponentOfClass<juce::TextEditor>();
}

EmbeddedKeyboardFocus*& EmbeddedKeyboardFocus::lastClicked()
{
    static EmbeddedKeyboardFocus* clicked = nullptr;
    return clicked;
}

bool EmbeddedKeyboardFocus::ownMenuIsOpen() const
{
    auto* modal = juce::Component::getCurrentlyModalComponent();
    return modal != nullptr && modal->isOnDesktop() && lastClicked() == this;
}

void EmbeddedKeyboardFocus::timerCallback()
{
    if (! ownMenuIsOpen())
        followFocus();
}

void EmbeddedKeyboardFocus::afterClick (const juce::MouseEvent& e)
{
    if (! embedded)
        return;
    lastClicked() = this;
    giveClickedFieldTheKeyboard (e);
    followFocus();
}

void EmbeddedKeyboardFocus::followFocus()
{
    followFocusOnly();
    // Each question to the server read what had arrived by then (the second click of a
    // double-click, a key) into the connection's queue, where nothing would wake the loop for it.
    dispatchQueuedWindowEventsSoon();
}

void EmbeddedKeyboardFocus::giveClickedFieldTheKeyboard (const juce::MouseEvent& e)
{
    auto* field = fieldAt (e.getScreenPosition());
    if (field == nullptr || ! field->isShowing() || ! field->isEnabled() || ! field->getWantsKeyboardFocus()
        || field->hasKeyboardFocus (true))
        return;
    // The framework gives the keyboard only to a window that has the system's focus: the window
    // takes it first, so the field's request is met even when the host has taken the focus back.
    holdKeyboard();
    field->grabKeyboardFocus();
}

void EmbeddedKeyboardFocus::followFocusOnly()
{
    if (! embedded)
        return;
    if (ownMenuIsOpen())
    {
        holdKeyboard();
        startTimer (50);
        return;
    }
    stopTimer();
    if (auto* focused = juce::Component::getCurrentlyFocusedComponent(); isOwn (focused))
    {
        if (mayHoldKeysWhenEmbedded (*focused))
        {
            holdKeyboard();
            return;
        }
        focused->giveAwayKeyboardFocus();
    }
    releaseKeyboard();
}

void EmbeddedKeyboardFocus::holdKeyboard()
{
    if (! holding)
    {
        holding = true;
        returnTo = focusOutside;
        setWindowTakesKeys (windowHandle(), true);
    }
    if (! holdsSystemFocus (windowHandle()))
        takeSystemFocus (windowHandle());
}

void EmbeddedKeyboardFocus::releaseKeyboard()
{
    const auto backTo = holding ? returnTo : focusOutside;
    if (holding)
    {
        holding = false;
        setWindowTakesKeys (windowHandle(), false);
    }
    // Also where the framework took the focus at a click for a button that holds nothing now.
    giveSystemFocusToHost (windowHandle(), backTo);
    lastSeenFocus = 0;
}
} // namespace quarlow::ui::hosting
