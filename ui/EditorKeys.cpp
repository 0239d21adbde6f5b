#include "Editor.h"

namespace quarlow::ui
{
bool Editor::keyPressed (const juce::KeyPress& key)
{
    if (key.isKeyCode (juce::KeyPress::escapeKey) && handleEscape())
        return true;

    // Space operates the focused button as Return does: the framework's buttons take only Return.
    if (key.isKeyCode (juce::KeyPress::spaceKey) && ! key.getModifiers().isAnyModifierKeyDown())
    {
        if (auto* button = dynamic_cast<juce::Button*> (getCurrentlyFocusedComponent()); button != nullptr && button->isEnabled())
        {
            button->triggerClick();
            return true;
        }
    }

    if (! key.getModifiers().isCommandDown())
        return false;

    return handleCommandKey (key);
}

// Escape unwinds one level at a time: the tutorial, then an overlay, then the page, then
// routing mode.
bool Editor::handleEscape()
{
    if (activeTutorialId.isNotEmpty())
    {
        dismissCoach (true);
        return true;
    }
    if (overlay != overlayNone)
    {
        closeSidePanel();
        return true;
    }
    const bool routing = controlRegistry.getRoutingSource() > 0;
    if (activePage != pageSound)
    {
        if (routing)
            exitRoutingMode();
        showPage (pageSound);
        return true;
    }
    if (routing)
    {
        exitRoutingMode();
        return true;
    }
    return false;
}

bool Editor::handleCommandKey (const juce::KeyPress& key)
{
    const auto character = key.getTextCharacter();
    const int code = key.getKeyCode();

    if (character == '+' || character == '=' || code == '+' || code == '=')
    {
        setDisplayScale (display::nextScaleStepUp (displayScale));
        return true;
    }
    if (character == '-' || character == '_' || code == '-' || code == '_')
    {
        setDisplayScale (display::nextScaleStepDown (displayScale));
        return true;
    }
    if (character == '0' || code == '0')
    {
        setDisplayScale (1.0f);
        return true;
    }
    if (code == 'Z' || code == 'z')
        return undoOrRedo (key.getModifiers().isShiftDown());
    if (code == 'Y' || code == 'y')
        return undoOrRedo (true);
    if (key.getModifiers().isShiftDown() && (code == 'G' || code == 'g' || character == 'G' || character == 'g'))
    {
        debugGridVisible = ! debugGridVisible;
        repaint();
        return true;
    }
    return false;
}

bool Editor::undoOrRedo (bool redo)
{
    if (redo ? workflow->redo() : workflow->undo())
        refreshPresetDisplay();
    return true;
}
} // namespace quarlow::ui
