/*
 * Runs the context menu of a slider control. The setters store the owner's callbacks, and
 * buildContextMenu tells the menu builder which of them exist. showContextMenu presents the result
 * and hands the chosen number to handleContextMenuResult, which calls the owner back or acts on
 * the slider. Building and handling meet only in the numbers of knob_menu::ids.
 */
#include "ValueControlMenu.h"
#include "FocusOnWindowReturn.h"
#include "KnobContextMenu.h"
#include "SliderGestureWrite.h"

namespace tessik::widgets
{
void ValueControlMenu::setModulationSources (juce::StringArray names, std::function<void (int)> chosen)
{
    sourceNames = std::move (names);
    onSourceChosen = std::move (chosen);
}

void ValueControlMenu::setModulationColourProvider (std::function<juce::Colour()> provider)
{
    colourProvider = std::move (provider);
    slider.repaint();
}

void ValueControlMenu::setOnMidiLearnToggle (std::function<void()> callback) { onMidiLearnToggle = std::move (callback); }
void ValueControlMenu::setOnRevealInMatrix (std::function<void()> callback) { onReveal = std::move (callback); }

juce::PopupMenu ValueControlMenu::buildContextMenu()
{
    knob_menu::Content content;
    content.description = describe ? describe() : juce::String();
    content.sourceNames = sourceNames;
    content.canChooseSource = static_cast<bool> (onSourceChosen);
    content.canRemove = static_cast<bool> (onRemove);
    content.hasMidiLearn = static_cast<bool> (onMidiLearnToggle);
    content.midiLearnActive = midiLearnActive;
    content.canReveal = static_cast<bool> (onReveal);
    // Depth needs both a setter to write it and a getter for its starting value. The value and
    // colour are read now, once for each menu built.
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
    extendContextMenu (menu);
    return menu;
}

void ValueControlMenu::showContextMenu()
{
    // The answer comes after this method has returned, when the control may be gone. The slider's
    // pointer also vouches for this object, which is captured raw, so this object must live as
    // long as the slider does.
    juce::Component::SafePointer<juce::Slider> safe (&slider);
    presentMenu (buildContextMenu(), [this, safe] (int result)
    {
        if (safe != nullptr)
            handleContextMenuResult (result);
    });
}

void ValueControlMenu::presentMenu (juce::PopupMenu menu, std::function<void (int)> onResult)
{
    menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&slider), std::move (onResult));
}

juce::String ValueControlMenu::readClipboard()
{
    return juce::SystemClipboard::getTextFromClipboard();
}

void ValueControlMenu::writeClipboard (const juce::String& text)
{
    juce::SystemClipboard::copyTextToClipboard (text);
}

void ValueControlMenu::handleContextMenuResult (int result)
{
    namespace ids = knob_menu::ids;

    // Each callback the owner gave may delete the control: nothing touches it afterwards unless
    // it still exists.
    juce::Component::SafePointer<juce::Slider> safe (&slider);

    // Source entries are numbered by their place in sourceNames, while the callback counts from 1:
    // with three names, firstSource to firstSource + 2 become 1 to 3.
    if (result >= ids::firstSource && result < ids::firstSource + sourceNames.size())
    {
        if (onSourceChosen)
        {
            onSourceChosen (result - ids::firstSource + 1);
            if (safe != nullptr)
                sourceChosenFromMenu();
        }
        // Leaves even without a callback, so a source number never reaches the switch below.
        return;
    }

    // JUCE reports 0 for a menu dismissed without a choice; a number with no case here changes
    // nothing.
    switch (result)
    {
        case ids::midiLearn:
            if (onMidiLearnToggle)
                onMidiLearnToggle();
            // The menu's window held the keyboard and the system may not give it back: the
            // control takes it, so that the Escape that cancels the learning reaches the editor.
            if (safe != nullptr && safe->isShowing())
                grabFocusOnWindowReturn (*safe);
            break;
        case ids::reset:
            // The default is the value the slider returns to on a double click.
            setValueAsGesture (slider, slider.getDoubleClickReturnValue(), isValueDragRunning());
            break;
        case ids::copy:
            // Copies the plain number, not the text the slider displays.
            writeClipboard (juce::String (slider.getValue()));
            break;
        case ids::paste:
            // Text that yields no value leaves the slider as it was.
            if (auto value = valueFromPastedText (readClipboard()))
                setValueAsGesture (slider, *value, isValueDragRunning());
            break;
        case ids::enterValue:
            openTypedEntry();
            break;
        case ids::reveal:
            if (onReveal)
                onReveal();
            break;
        case ids::removeModulation:
            if (onRemove)
            {
                onRemove();
                if (safe != nullptr)
                    modulationRemovedFromMenu();
            }
            break;
        default:
            break;
    }
}
} // namespace tessik::widgets
