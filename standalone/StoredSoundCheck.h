#pragma once

#include "ui/settings/SettingsFile.h"

namespace quarlow::standalone
{
// The framework's standalone shell reads the stored sound ("filterState"), in the framework's
// base64 form "<byte count>.<characters>", taking the byte count on trust: a damaged count
// (negative, or beyond what the characters hold) made it reserve that much memory, and the
// program ended at every start until the user found and edited the file. When the store's stored
// sound is damaged, keeps the settings file as it is beside itself as "<name>.damaged", takes the
// sound out and leaves every other key, so that the program starts with the default sound.
// True when the sound was taken out.
bool setAsideDamagedStoredSound (ui::SettingsStore& store);

// False when the framework's reader would take the text's byte count on trust and it is no
// decimal count the characters after the dot hold in full. Text without a dot the reader ignores.
bool isSafeToDecode (const juce::String& storedBlock);
} // namespace quarlow::standalone
