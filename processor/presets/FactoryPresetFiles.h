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

// The embedded resource name of a file: every "." replaced by "_".
juce::String resourceNameFor (const juce::String& fileName);

// The user preset file that a preset key names, or a default File when the key names none. Only
// an absolute path is a file: a factory key ("init_clean.xml") read as a file would be found in
// whatever folder is current and load a stray file of that name.
juce::File presetFileForKey (const juce::String& key);

// True when the key is an absolute path of an existing file (a user preset), false for a
// factory key and anything else.
bool keyNamesPresetFile (const juce::String& key);

// The embedded resource name of a preset's preview image source ("acid_squelch_preview.png"
// becomes "acid_squelch_preview_png"), or empty text for a source that names no preview image.
juce::String previewResourceName (const juce::String& previewSource);

// True when fileName is a factory preset file name whose resource exists with some bytes.
bool isFactoryPresetEmbedded (const juce::String& fileName, const ResourceLookup& resources);

// The parsed root element of an embedded factory preset, or null when the name is not a factory
// preset file name, nothing of that name is embedded, the resource is empty or not well-formed.
// Writes nothing to the log.
std::unique_ptr<juce::XmlElement> loadFactoryPresetXml (const juce::String& fileName);
std::unique_ptr<juce::XmlElement> loadFactoryPresetXml (const juce::String& fileName, const ResourceLookup& resources);
} // namespace quarlow::presets
