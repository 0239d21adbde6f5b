#include "ShellSettings.h"

#include "OldShellSettings.h"
#include "StoredSoundCheck.h"

#include <array>
#include <optional>

namespace quarlow::standalone
{
namespace
{
// As the framework's standalone shell names them.
constexpr std::array<const char*, 6> shellKeys { "audioSetup", "shouldMuteInput", "windowX", "windowY", "lastStateFile", "filterState" };
} // namespace

bool isShellKey (const juce::String& key)
{
    for (const auto* shellKey : shellKeys)
        if (key == shellKey)
            return true;
    return false;
}

ShellSettings::ShellSettings (ui::SettingsHandle s) : store (std::move (s))
{
    for (const auto* key : shellKeys)
    {
        auto& given = passedOn[key];
        // Straight into the set: telling propertyChanged would only write them back.
        if (store->containsKey (key))
        {
            given = store->getValue (key);
            getAllProperties().set (key, *given);
        }
    }
}

ShellSettings::~ShellSettings() { save(); }

bool ShellSettings::save() { return store->saveIfNeeded(); }

void ShellSettings::propertyChanged()
{
    const juce::ScopedLock locked (getLock());
    const auto& held = getAllProperties();
    for (const auto& key : held.getAllKeys())
        passedOn.try_emplace (key);

    // Only the keys the shell changed since it last passed them on: the store's copy of the others
    // may be newer, written by another program's shell, and stays. The editor and the browser
    // change their keys through the store.
    for (auto& [key, given] : passedOn)
    {
        const auto now = held.containsKey (key) ? std::optional<juce::String> (held[key]) : std::nullopt;
        if (now == given)
            continue;
        given = now;
        if (now.has_value())
            store->setValue (key, *now);
        else
            store->removeValue (key);
    }
}

std::unique_ptr<ShellSettings> openShellSettings()
{
    auto store = ui::openSettingsFile ("Quarlow", "settings");
    // A folder of the user's choice is a settings home of its own: the file of the default home
    // is not taken from it (a test run would take the user's own device set-up away).
    if (store->getFile() == ui::defaultSettingsFileLocation ("Quarlow", "settings"))
        moveOldShellSettings (oldShellSettingsFile(), *store);
    setAsideDamagedStoredSound (*store);
    return std::make_unique<ShellSettings> (std::move (store));
}
} // namespace quarlow::standalone
