#pragma once

#include <juce_data_structures/juce_data_structures.h>

namespace quarlow::standalone
{
// The framework's standalone shell keeps its own keys (the device set-up, the window position,
// and the sound being played as "filterState") in a settings file of its own. These checks run
// before the shell reads that file; what they find damaged is kept beside the file as
// "<name>.damaged", as the program's own settings file does.

// Where the shell keeps its settings: ~/.config/<program name>.settings.
juce::File shellSettingsFile();

// The shell reads a file it cannot parse as empty and replaces it at quit: what could still be
// recovered of it (the stored sound) would be gone. Keeps a copy of such a file first. True when
// it kept one.
bool keepUnreadableSettingsFile (const juce::File& settingsFile);

// The shell reads the stored sound, in the framework's base64 form "<byte count>.<characters>",
// taking the byte count on trust: a damaged count (negative, or beyond what the characters hold)
// made it reserve that much memory, and the program ended at every start until the user found
// and edited the file. When the file's stored sound is damaged, keeps the file as it is, takes
// the sound out of it and leaves every other key, so that the program starts with the default
// sound. True when it did so.
bool setAsideDamagedStoredSound (const juce::File& settingsFile);

// False when the framework's reader would take the text's byte count on trust and it is no
// decimal count the characters after the dot hold in full. Text without a dot the reader ignores.
bool isSafeToDecode (const juce::String& storedBlock);
} // namespace quarlow::standalone
