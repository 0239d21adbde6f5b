#pragma once

#include <juce_audio_devices/juce_audio_devices.h>
#include <juce_audio_plugin_client/juce_audio_plugin_client.h>
#include <juce_audio_utils/juce_audio_utils.h>
#include <juce_gui_extra/juce_gui_extra.h>

#include <juce_audio_plugin_client/Standalone/juce_StandaloneFilterWindow.h>

#include <functional>

namespace quarlow::standalone
{
// The framework's standalone window with its own Options menu, whose items do what the
// framework's do, except that "Load a saved state..." and "Reset to default state" replace the
// sound being played only after the editor's unsaved-changes question (the one every load from
// the editor asks, with its "Don't show again"), when there is anything unsaved to lose.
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

private:
    void buttonClicked (juce::Button*) override;

    JUCE_DECLARE_NON_COPYABLE (ShellWindow)
};
} // namespace quarlow::standalone
