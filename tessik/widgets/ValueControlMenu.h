#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <optional>

namespace tessik::widgets
{
// The context menu that the knob and the scrub field share: the hooks through which the editor
// fills it (modulation sources, what modulates the control and how deep, MIDI learn, the
// matrix), the menu as they make it now, and what each result does. A control derives from it
// beside juce::Slider and answers only what differs between controls: how pasted text becomes a
// value, how typed entry opens, and what a modulation chosen or removed from the menu changes on
// it. Every value write is one host gesture. Message thread only.
class ValueControlMenu
{
public:
    virtual ~ValueControlMenu() = default;

    void setModulationSources (juce::StringArray names, std::function<void (int)> onSourceChosen);
    // The modulation's colour: the depth slider's, and what the control paints its modulation in.
    void setModulationColourProvider (std::function<juce::Colour()> provider);
    void setOnMidiLearnToggle (std::function<void()> callback);
    void setOnRevealInMatrix (std::function<void()> callback);
    bool isMidiLearnActive() const noexcept { return midiLearnActive; }

    // The context menu as it would open now, and what a result does (the menu's own handler).
    juce::PopupMenu buildContextMenu();
    void handleContextMenuResult (int result);

protected:
    explicit ValueControlMenu (juce::Slider& control) : slider (control) {}

    // Shows the menu and later reports its result; the default opens it asynchronously at the control.
    virtual void presentMenu (juce::PopupMenu menu, std::function<void (int)> onResult);
    virtual juce::String readClipboard();
    virtual void writeClipboard (const juce::String& text);

    // Builds the menu and presents it; the result is handled only while the control exists.
    void showContextMenu();

    // What differs between the controls.
    virtual bool isValueDragRunning() const noexcept = 0; // the slider's own drag (and gesture) runs
    virtual std::optional<double> valueFromPastedText (const juce::String& text) const = 0;
    virtual void openTypedEntry() = 0;
    virtual void extendContextMenu (juce::PopupMenu&) {}
    virtual void sourceChosenFromMenu() {}      // runs only while the control still exists
    virtual void modulationRemovedFromMenu() {} // likewise

    bool midiLearnActive = false;
    juce::StringArray sourceNames;
    std::function<void (int)> onSourceChosen;
    std::function<juce::String()> describe;
    std::function<void()> onRemove;
    std::function<float()> depthGetter;
    std::function<void()> depthBegin;
    std::function<void (float)> depthSetter;
    std::function<void()> depthEnd;
    std::function<juce::Colour()> colourProvider;
    std::function<void()> onMidiLearnToggle;
    std::function<void()> onReveal;

private:
    juce::Slider& slider;

    JUCE_DECLARE_NON_COPYABLE (ValueControlMenu)
};
} // namespace tessik::widgets
