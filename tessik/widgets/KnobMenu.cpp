#include "Knob.h"
#include "KnobContextMenu.h"
#include "SliderGestureWrite.h"

namespace tessik::widgets
{
juce::PopupMenu Knob::buildContextMenu()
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

    auto menu = knob_menu::build (content);
    if (menuExtension)
    {
        menu.addSeparator();
        menuExtension (menu);
    }
    return menu;
}

void Knob::showContextMenu()
{
    juce::Component::SafePointer<Knob> safe (this);
    presentMenu (buildContextMenu(), [safe] (int result)
    {
        if (auto* knob = safe.getComponent())
            knob->handleContextMenuResult (result);
    });
}

void Knob::presentMenu (juce::PopupMenu menu, std::function<void (int)> onResult)
{
    menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (this), std::move (onResult));
}

juce::String Knob::readClipboard()
{
    return juce::SystemClipboard::getTextFromClipboard();
}

void Knob::writeClipboard (const juce::String& text)
{
    juce::SystemClipboard::copyTextToClipboard (text);
}

void Knob::handleContextMenuResult (int result)
{
    namespace ids = knob_menu::ids;

    if (result >= ids::firstSource && result < ids::firstSource + sourceNames.size())
    {
        if (onSourceChosen)
        {
            juce::Component::SafePointer<Knob> safe (this);
            onSourceChosen (result - 100);
            if (safe != nullptr)
                markModulated (true);
        }
        return;
    }

    switch (result)
    {
        case ids::midiLearn:
            if (onMidiLearnToggle)
                onMidiLearnToggle();
            break;
        case ids::reset:
            setValueAsGesture (*this, getDoubleClickReturnValue(), valueDragging);
            break;
        case ids::copy:
            writeClipboard (juce::String (getValue()));
            break;
        case ids::paste:
            if (auto value = knob_menu::leadingNumber (readClipboard(), getMinimum(), getMaximum()))
                setValueAsGesture (*this, *value, valueDragging);
            break;
        case ids::enterValue:
            beginInlineEdit();
            break;
        case ids::reveal:
            if (onReveal)
                onReveal();
            break;
        case ids::removeModulation:
            if (onRemove)
            {
                juce::Component::SafePointer<Knob> safe (this);
                onRemove();
                if (safe != nullptr && modulated)
                    markModulated (false);
            }
            break;
        default:
            break;
    }
}
} // namespace tessik::widgets
