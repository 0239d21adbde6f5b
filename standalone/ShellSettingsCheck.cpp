/*
 * Looks for two kinds of damage in a settings file, text that cannot be parsed and a stored sound
 * with an impossible byte count, and copies the file beside itself when it finds one. The stored
 * sound is removed only after that copy succeeded, so a failed copy leaves the file as it was. The
 * byte count is judged from the text alone, without decoding it.
 */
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

// Copies the file as it is beside itself and says so in the log.
bool keepCopyOf (const juce::File& settingsFile, const juce::String& whatIsWrong)
{
    const auto keptCopy = settingsFile.getSiblingFile (settingsFile.getFileName() + ".damaged");
    if (! settingsFile.copyFileTo (keptCopy))
        return false;

    juce::Logger::writeToLog ("Quarlow: " + settingsFile.getFullPathName() + " " + whatIsWrong
                              + ". The file as it was is kept as " + keptCopy.getFullPathName());
    return true;
}
} // namespace

juce::File shellSettingsFile() { return shellSettingsOptions().getDefaultFile(); }

bool keepUnreadableSettingsFile (const juce::File& settingsFile)
{
    if (! settingsFile.existsAsFile() || settingsFile.getSize() == 0)
        return false;

    const juce::PropertiesFile settings (settingsFile, shellSettingsOptions());
    return ! settings.isValidFile()
        && keepCopyOf (settingsFile, "cannot be read; starting with the default sound and devices");
}

bool setAsideDamagedStoredSound (const juce::File& settingsFile)
{
    if (! settingsFile.existsAsFile())
        return false;

    juce::PropertiesFile settings (settingsFile, shellSettingsOptions());
    if (! settings.containsKey (storedSoundKey) || isSafeToDecode (settings.getValue (storedSoundKey)))
        return false;

    if (! keepCopyOf (settingsFile, "holds a damaged stored sound; starting with the default sound"))
        return false;

    settings.removeValue (storedSoundKey);
    // False here means the write failed, although the copy has been made by then.
    return settings.saveIfNeeded();
}

bool isSafeToDecode (const juce::String& storedBlock)
{
    const auto dot = storedBlock.indexOfChar ('.');
    if (dot < 0)
        return true;

    const auto count = storedBlock.substring (0, dot);
    // At most 12 digits, so the 64-bit value below cannot overflow. A minus sign fails the digit
    // test, and a text starting with the dot has no count.
    if (dot == 0 || dot > 12 || ! count.containsOnly ("0123456789"))
        return false;

    const auto characters = static_cast<juce::int64> (storedBlock.length() - dot - 1);
    // Each character carries 6 bits: 8 characters hold 48 bits, so a count of 6 passes and 7 does
    // not. The division rounds down, so 3 characters allow 2 bytes.
    return count.getLargeIntValue() <= characters * 6 / 8;
}
} // namespace quarlow::standalone
