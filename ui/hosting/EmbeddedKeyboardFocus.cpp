#include "EmbeddedKeyboardFocus.h"

#include "EmbeddedWindowFocus.h"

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
    juce::Desktop::getInstance().removeFocusChangeListener (this);
    editor.removeMouseListener (this);
    if (holdingSystemFocus)
        giveSystemFocusBack (windowHandle(), focusBeforeField);
}

void* EmbeddedKeyboardFocus::windowHandle() const
{
    auto* peer = editor.getPeer();
    return peer != nullptr ? peer->getNativeHandle() : nullptr;
}

void EmbeddedKeyboardFocus::componentPeerChanged()
{
    holdingSystemFocus = false;
    embedded = isEmbeddedWindow (windowHandle());
    if (! embedded)
        return;
    stopFocusNotices (windowHandle());
    focusOutside = systemFocus();
}

void EmbeddedKeyboardFocus::mouseEnter (const juce::MouseEvent&)
{
    if (embedded && ! holdingSystemFocus && ! holdsSystemFocus (windowHandle()))
        focusOutside = systemFocus();
}

void EmbeddedKeyboardFocus::holdSystemFocus()
{
    if (holdsSystemFocus (windowHandle()))
    {
        // Taken already by the click that opened the field: it goes back to where it was before.
        if (! holdingSystemFocus)
            focusBeforeField = focusOutside;
    }
    else
    {
        const auto previous = takeSystemFocus (windowHandle());
        if (! holdingSystemFocus)
            focusBeforeField = previous;
    }
    holdingSystemFocus = true;
}

bool EmbeddedKeyboardFocus::isOwnField (juce::Component* candidate) const
{
    if (candidate == nullptr || (candidate != &editor && ! editor.isParentOf (candidate)))
        return false;
    return dynamic_cast<juce::TextEditor*> (candidate) != nullptr || candidate->findParentComponentOfClass<juce::TextEditor>() != nullptr;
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

void EmbeddedKeyboardFocus::giveClickedFieldTheKeyboard (const juce::MouseEvent& e)
{
    if (! embedded)
        return;
    auto* field = fieldAt (e.getScreenPosition());
    if (field == nullptr || ! field->isShowing() || ! field->isEnabled() || ! field->getWantsKeyboardFocus()
        || field->hasKeyboardFocus (true))
        return;
    // The framework gives the keyboard only to a window that has the system's focus: the window
    // takes it first, so the field's request is met even when the host has taken the focus back.
    holdSystemFocus();
    field->grabKeyboardFocus();
}

void EmbeddedKeyboardFocus::globalFocusChanged (juce::Component* focused)
{
    if (! embedded)
        return;
    if (isOwnField (focused))
    {
        // A field opened or entered any way (a click, a dialog's name field, the browser's search)
        // has the keys: the host's shortcuts must not take them meanwhile.
        holdSystemFocus();
        return;
    }
    if (holdingSystemFocus)
    {
        holdingSystemFocus = false;
        giveSystemFocusBack (windowHandle(), focusBeforeField);
    }
}
} // namespace quarlow::ui::hosting
