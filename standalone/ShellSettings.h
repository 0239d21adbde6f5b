#pragma once

#include "ui/settings/SettingsFile.h"

#include <juce_data_structures/juce_data_structures.h>

#include <map>
#include <optional>

namespace quarlow::standalone
{
// The keys the framework's standalone shell keeps: the device set-up, whether the audio input is
// muted, the window position, the last state file chosen and the sound being played.
bool isShellKey (const juce::String& key);

// The settings the framework's standalone shell reads and writes, kept in the program's one
// settings file beside the editor's and the browser's keys, through the same store: so the shell
// never blocks on a pipe or a device put where the file belongs, writes through a link, keeps a
// damaged file aside, and never writes back the editor's keys as they were when it started.
//
// The shell sees only its own keys. Each change it makes goes into the store at once (a key it
// takes out is taken out of the file at the next save), and only what it changed: a key another
// program's shell stored meanwhile stays. The store saves by itself a few seconds later, and
// save() writes what is pending. Message thread only.
class ShellSettings : public juce::PropertySet
{
public:
    explicit ShellSettings (ui::SettingsHandle store);
    ~ShellSettings() override; // saves

    bool save();
    ui::SettingsStore& getStore() noexcept { return *store; }

private:
    void propertyChanged() override;

    ui::SettingsHandle store;
    // Each key the shell keeps, as it last gave it to the store (nothing: taken out).
    std::map<juce::String, std::optional<juce::String>> passedOn;

    JUCE_DECLARE_NON_COPYABLE (ShellSettings)
};

// The shell's settings as the standalone program starts: the program's settings file, with the
// shell's file of earlier versions moved into it and a damaged stored sound set aside.
std::unique_ptr<ShellSettings> openShellSettings();
} // namespace quarlow::standalone
