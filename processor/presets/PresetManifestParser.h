#pragma once

#include "PresetCategory.h"
#include "ResourceLookup.h"

#include <juce_core/juce_core.h>
#include <vector>

namespace quarlow::presets
{
// The categories of a preset manifest given as the bytes of its embedded resource (null or
// empty when it is not embedded). Every preset's file is checked for availability through
// presetFiles. Never fails: each problem is one "preset manifest: " line through juce::Logger,
// and a document that cannot be read at all gives no categories.
std::vector<Category> parseManifestBytes (const char* data, int size, const ResourceLookup& presetFiles);

// The same for a manifest already held as text.
std::vector<Category> parseManifestText (const juce::String& text, const ResourceLookup& presetFiles);
} // namespace quarlow::presets
