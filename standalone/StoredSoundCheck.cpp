#include "StoredSoundCheck.h"

#include "ui/settings/RegularFileBytes.h"
#include "ui/settings/SettingsFileAccess.h"

namespace quarlow::standalone
{
namespace
{
const char* const storedSoundKey = "filterState";

// The file as it is now, beside itself; false when it could not be kept.
bool keepCopyOf (const juce::File& settingsFile)
{
    const auto target = ui::settings_file::linkTarget (settingsFile);
    const auto bytes = ui::readRegularFileBytes (target, ui::SettingsStore::maxFileBytes);
    if (! bytes.has_value())
        return false;
    const auto keptCopy = target.getSiblingFile (target.getFileName() + ".damaged");
    if (ui::settings_file::writeFile (keptCopy, *bytes) != ui::settings_file::WriteResult::written)
        return false;
    juce::Logger::writeToLog ("Quarlow: " + settingsFile.getFullPathName()
                              + " holds a damaged stored sound; starting with the default sound. The file as it was is kept as "
                              + keptCopy.getFullPathName());
    return true;
}
} // namespace

bool setAsideDamagedStoredSound (ui::SettingsStore& store)
{
    if (! store.containsKey (storedSoundKey) || isSafeToDecode (store.getValue (storedSoundKey)))
        return false;

    // Never handed to the shell. The file changes now only once it is kept as it was; otherwise
    // with the shell's next save, which stores the sound it plays then.
    const bool kept = keepCopyOf (store.getFile());
    store.removeValue (storedSoundKey);
    if (kept)
        store.saveIfNeeded();
    return true;
}

bool isSafeToDecode (const juce::String& storedBlock)
{
    const auto dot = storedBlock.indexOfChar ('.');
    if (dot < 0)
        return true;

    const auto count = storedBlock.substring (0, dot);
    if (dot == 0 || dot > 12 || ! count.containsOnly ("0123456789"))
        return false;

    const auto characters = static_cast<juce::int64> (storedBlock.length() - dot - 1);
    return count.getLargeIntValue() <= characters * 6 / 8;
}
} // namespace quarlow::standalone
