#pragma once

#include "ResourceLookup.h"

#include <juce_core/juce_core.h>
#include <memory>

namespace quarlow::presets
{
// A factory preset file name: lower-case letters, digits and "_", starting with a letter,
// ending in ".xml", and not the manifest's own name. Only such names map one-to-one onto
// embedded resource names; others could reach another file's bytes ("a.b.xml" and "a_b.xml" are
// both "a_b_xml", "init_clean_xml" already is one) or a resource that is no preset.
bool isFactoryPresetFileName (const juce::String& fileName);

// True when a preset key names a user preset file: only an absolute path does. A bare name such as
// "init_clean.xml" is a factory key even when a file of that name sits in the working folder.
bool isUserPresetFileKey (const juce::String& presetKey);

// The embedded resource name of a file: every "." replaced by "_".
juce::String resourceNameFor (const juce::String& fileName);

// True when fileName is a factory preset file name whose resource exists with some bytes.
bool isFactoryPresetEmbedded (const juce::String& fileName, const ResourceLookup& resources);

// The parsed root element of an embedded factory preset, or null when the name is not a factory
// preset file name, nothing of that name is embedded, the resource is empty or not well-formed.
// Writes nothing to the log.
std::unique_ptr<juce::XmlElement> loadFactoryPresetXml (const juce::String& fileName);
std::unique_ptr<juce::XmlElement> loadFactoryPresetXml (const juce::String& fileName, const ResourceLookup& resources);
} // namespace quarlow::presets
