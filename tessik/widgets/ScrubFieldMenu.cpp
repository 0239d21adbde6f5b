#include "KnobContextMenu.h"
#include "ScrubField.h"
#include "SliderGestureWrite.h"

namespace tessik::widgets
{
juce::PopupMenu ScrubField::buildContextMenu()
{
    knob_menu::Content content;
    content.description = describe ? describe() : juce::String();
    content.sourceNames = sourceNames;
    content.canChooseSource = static_cast<bool> (onSourceChosen);
    content.canRemove = static_cast<bool> (onRemove);
    content.hasMidiLearn = static_cast<bool> (onMidiLearnToggle);
    content.midiLearnActive = midiLearnActive;
    content.canReveal = static_cast<bool> (onReveal);
    content.hasDepth = depthSetter && depthGetter;
    if (content.hasDepth)
    {
        content.depth = depthGetter();
        content.depthColour = colourProvider ? colourProvider() : juce::Colours::transparentBlack;
        content.depthBegin = depthBegin;
        content.depthSet = depthSetter;
        content.depthEnd = depthEnd;
    }
    return knob_menu::build (content);
}

void ScrubField::showContextMenu()
{
    juce::Component::SafePointer<ScrubField> safe (this);
    presentMenu (buildContextMenu(), [safe] (int result)
    {
        if (auto* field = safe.getComponent())
            field->handleContextMenuResult (result);
    });
}

void ScrubField::presentMenu (juce::PopupMenu menu, std::function<void (int)> onResult)
{
    menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (this), std::move (onResult));
}

juce::String ScrubField::readClipboard()
{
    return juce::SystemClipboard::getTextFromClipboard();
}

void ScrubField::writeClipboard (const juce::String& text)
{
    juce::SystemClipboard::copyTextToClipboard (text);
}

void ScrubField::handleContextMenuResult (int result)
{
    namespace ids = knob_menu::ids;

    if (result >= ids::firstSource && result < ids::firstSource + sourceNames.size())
    {
        if (onSourceChosen)
            onSourceChosen (result - 100);
        return;
    }

    switch (result)
    {
        case ids::midiLearn:
            if (onMidiLearnToggle)
                onMidiLearnToggle();
            break;
        case ids::reset:
            setValueAsGesture (*this, getDoubleClickReturnValue(), sliderDragRunning);
            break;
        case ids::copy:
            writeClipboard (juce::String (getValue()));
            break;
        case ids::paste:
            if (auto value = parse (readClipboard()); value && std::isfinite (*value))
                setValueAsGesture (*this, *value, sliderDragRunning);
            break;
        case ids::enterValue:
            enterEditMode();
            break;
        case ids::reveal:
            if (onReveal)
                onReveal();
            break;
        case ids::removeModulation:
            if (onRemove)
                onRemove();
            break;
        default:
            break;
    }
}
} // namespace tessik::widgets
