/*
 * Compares the byte count in front of a stored sound with the text that follows it, and takes the
 * sound out of the settings file when the two cannot match.
 */
#include "DamagedStoredSound.h"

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
} // namespace

bool isSafeToDecode (const juce::String& storedBlock)
{
    const auto dot = storedBlock.indexOfChar ('.');
    if (dot < 0)
        return true;

    const auto count = storedBlock.substring (0, dot);
    // The dot == 0 test is needed because containsOnly accepts an empty string. At most 12 digits
    // keeps the number well within 64 bits, and a minus sign fails as a non-digit.
    if (dot == 0 || dot > 12 || ! count.containsOnly ("0123456789"))
        return false;

    const auto characters = static_cast<juce::int64> (storedBlock.length() - dot - 1);
    // Each character carries 6 bits: 10 characters hold 60 / 8 = 7 whole bytes, so a count of 7
    // passes and 8 does not.
    return count.getLargeIntValue() <= characters * 6 / 8;
}

juce::File shellSettingsFile() { return shellSettingsOptions().getDefaultFile(); }

bool setAsideDamagedStoredSound (const juce::File& settingsFile)
{
    if (! settingsFile.existsAsFile())
        return false;

    juce::PropertiesFile settings (settingsFile, shellSettingsOptions());
    if (! settings.containsKey (storedSoundKey) || isSafeToDecode (settings.getValue (storedSoundKey)))
        return false;

    const auto keptCopy = settingsFile.getSiblingFile (settingsFile.getFileName() + ".damaged");
    // Copied before the key is removed, so that a failed copy leaves the settings file untouched
    // and the sound still in it.
    if (! settingsFile.copyFileTo (keptCopy))
        return false;

    settings.removeValue (storedSoundKey);
    if (! settings.saveIfNeeded())
        return false;

    juce::Logger::writeToLog ("Quarlow: the stored sound in " + settingsFile.getFullPathName()
                              + " is damaged; starting with the default sound. The file as it was is kept as "
                              + keptCopy.getFullPathName());
    return true;
}
} // namespace quarlow::standalone
