#pragma once

#include <juce_data_structures/juce_data_structures.h>

namespace quarlow::standalone
{
// The framework's standalone shell keeps the sound being played in its settings file as
// "filterState", in the framework's base64 form "<byte count>.<characters>", and reads it back at
// start taking the byte count on trust: a damaged count (negative, or beyond what the characters
// hold) makes it reserve that much memory, and the program ended at every start until the user
// found and edited the file. These run before the shell reads the file.

// False when the framework's reader would take the text's byte count on trust and it is no
// decimal count the characters after the dot hold in full. Text without a dot the reader ignores.
bool isSafeToDecode (const juce::String& storedBlock);

// Where the shell keeps its settings: ~/.config/<program name>.settings.
juce::File shellSettingsFile();

// When the file's stored sound is damaged, keeps the file as it is beside itself as
// "<name>.damaged" and takes the sound out of it, so that the program starts with the default
// sound. True when it did so. Every other key stays as it is.
bool setAsideDamagedStoredSound (const juce::File& settingsFile);
} // namespace quarlow::standalone
