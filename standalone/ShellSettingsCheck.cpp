#include "ShellSettingsCheck.h"

namespace quarlow::standalone
{
namespace
{
const char* const storedSoundKey = "filterState";

juce::PropertiesFile::Options shellSettingsOptions()
{
    // As the framework's standalone application sets them.
    juce::PropertiesFile::Options options;
    options.applicationName = JucePlugin_Name;
    options.filenameSuffix = ".settings";
    options.folderName = "~/.config";
    return options;
}

juce::File keptCopyOf (const juce::File& settingsFile)
{
    return settingsFile.getSiblingFile (settingsFile.getFileName() + ".damaged");
}
} // namespace

juce::File shellSettingsFile() { return shellSettingsOptions().getDefaultFile(); }

bool keepUnreadableSettingsFile (const juce::File& settingsFile)
{
    if (! settingsFile.existsAsFile() || settingsFile.getSize() == 0)
        return false;

    const juce::PropertiesFile settings (settingsFile, shellSettingsOptions());
    if (settings.isValidFile() || ! settingsFile.copyFileTo (keptCopyOf (settingsFile)))
        return false;

    juce::Logger::writeToLog ("Quarlow: " + settingsFile.getFullPathName()
                              + " cannot be read; starting with the default sound and devices. The file as it was is kept as "
                              + keptCopyOf (settingsFile).getFullPathName());
    return true;
}

bool setAsideDamagedStoredSound (const juce::File& settingsFile)
{
    if (! settingsFile.existsAsFile())
        return false;

    juce::PropertiesFile settings (settingsFile, shellSettingsOptions());
    if (! settings.containsKey (storedSoundKey) || isSafeToDecode (settings.getValue (storedSoundKey)))
        return false;

    if (! settingsFile.copyFileTo (keptCopyOf (settingsFile)))
        return false;

    settings.removeValue (storedSoundKey);
    if (! settings.saveIfNeeded())
        return false;

    juce::Logger::writeToLog ("Quarlow: the stored sound in " + settingsFile.getFullPathName()
                              + " is damaged; starting with the default sound. The file as it was is kept as "
                              + keptCopyOf (settingsFile).getFullPathName());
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
