#pragma once

#include "FileIdentity.h"

namespace quarlow
{
// The user preset file the sound was last loaded from or saved to in an editor, as the file was
// then: a save over it asks first once another editor or program has written it since.
struct KnownPresetFile
{
    juce::String path;
    FileIdentity identity;
};
} // namespace quarlow
