#pragma once

#include <juce_audio_devices/juce_audio_devices.h>
#include <juce_audio_plugin_client/juce_audio_plugin_client.h>
#include <juce_audio_utils/juce_audio_utils.h>
#include <juce_gui_extra/juce_gui_extra.h>

#include <juce_audio_plugin_client/Standalone/juce_StandaloneFilterWindow.h>

#include <functional>
#include <optional>

namespace quarlow::standalone
{
// The framework's standalone window with its own Options menu, whose items do what the
// framework's do, except that "Load a saved state..." and "Reset to default state" replace the
// sound being played only after the editor's unsaved-changes question (the one every load from
// the editor asks, with its "Don't show again"), when there is anything unsaved to lose. The
// window never opens or grows past the usable area of its display (see placeWindow): a scale
// too large for it gives way to the largest that fits.
class ShellWindow : public juce::StandaloneFilterWindow
{
public:
    // The settings stay the caller's and must outlive the window.
    ShellWindow (const juce::String& title, juce::Colour background, juce::PropertySet* settings);
    ~ShellWindow() override;

    // The Options menu's items, in the framework's order and words.
    enum OptionsItem
    {
        audioSettings = 1,
        saveState,
        loadState,
        resetState
    };
    juce::PopupMenu buildOptionsMenu() const;
    void chooseOption (int item);

    // Runs replace once nothing unsaved is lost by it: at once for a sound without unsaved
    // changes, else after the musician answered the editor's question with "Discard" (or "Save
    // As" and saved). Always later, from the message loop: replacing the sound deletes the
    // editor whose dialog asked.
    void replaceSoundAfterCheck (std::function<void (ShellWindow&)> replace);

    // The framework's "Load a saved state...", except that a file the processor does not take
    // (another plug-in's state, a file of no state at all) is told, as an unreadable one is,
    // rather than passed over in silence.
    void askUserToLoadState();
    static constexpr const char* notAStateMessage = "This file holds no saved state of Quarlow, so nothing was loaded.";

    // Sizes and places the window for the editor's scale on the display it is on (see
    // placeWindow), scaling the editor down where its scale does not fit there.
    void fitToDisplay();

private:
    void loadStateFile (const juce::File& file);
    void buttonClicked (juce::Button*) override;
    // The editor changed size (its scale, or a drag of its corner): the window follows it, fitted.
    void childBoundsChanged (juce::Component* child) override;
    // A move that was not the window's own fitting is where the window was put.
    void moved() override;

    // Where the window was last put: the stored position at the start, then each move not its
    // own (the person's, the window manager's). Nowhere yet: the window is centred.
    std::optional<juce::Point<int>> placedAt;
    bool fitting = false;

    JUCE_DECLARE_NON_COPYABLE (ShellWindow)
};
} // namespace quarlow::standalone
