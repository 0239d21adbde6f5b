#include "Editor.h"

#include "tessik/widgets/DialogContent.h"

namespace quarlow::ui
{
namespace
{
// A dialog still waiting for its answer anywhere in the window.
bool holdsAnOpenDialog (const juce::Component& root)
{
    for (auto* child : root.getChildren())
    {
        if (auto* dialog = dynamic_cast<const tessik::widgets::DialogContent*> (child);
            dialog != nullptr && dialog->isVisible() && ! dialog->isResolved())
            return true;
        if (holdsAnOpenDialog (*child))
            return true;
    }
    return false;
}
} // namespace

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

// Escape unwinds one level at a time: MIDI learning, the tutorial, then an overlay, then the
// page, then routing mode. Learning comes first: it is armed last and waits unseen for a
// controller, whatever else is open. A text field, a menu or a dialog with the keyboard takes
// Escape before it reaches here; a dialog waiting without it keeps the learning too.
bool Editor::handleEscape()
{
    if (processor.getMidiLearnArmedParameterId().isNotEmpty() && ! holdsAnOpenDialog (*getTopLevelComponent()))
    {
        processor.cancelMidiLearn();
        matrix::syncMidiLearnIndicators (processor, controlRegistry);
        return true;
    }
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
    if (code == 'Z' || code == 'z' || code == 'Y' || code == 'y')
    {
        // Typed in a text field these keys are the field's: one with nothing of its own to undo
        // passes them on, and they must not then change the sound unseen behind it (a name
        // prompt would save the sound without its last edit). Behind a dialog, too, the sound
        // stays what the dialog's question is about.
        if (auto* focused = getCurrentlyFocusedComponent();
            focused != nullptr
            && (dynamic_cast<juce::TextEditor*> (focused) != nullptr || focused->findParentComponentOfClass<juce::TextEditor>() != nullptr))
            return true;
        if (holdsAnOpenDialog (*getTopLevelComponent()))
            return true;
        return undoOrRedo (code == 'Y' || code == 'y' || key.getModifiers().isShiftDown());
    }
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
