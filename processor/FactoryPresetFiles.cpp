/*
 * Maps factory preset file names to embedded resources and parses them. The lookups go through
 * findResource, which rejects a bad name before asking the resource function, so loading and the
 * embedded check agree on what exists.
 */
#include "FactoryPresetFiles.h"

#include "EmbeddedResources.h"
#include "GuardedXmlParser.h"

namespace quarlow::presets
{
namespace
{
const char* findResource (const juce::String& fileName, const ResourceLookup& resources, int& size)
{
    size = 0;
    if (! isFactoryPresetFileName (fileName) || ! resources)
        return nullptr;

    const char* data = resources (resourceNameFor (fileName).toRawUTF8(), size);
    // A resource without bytes counts as absent, and size goes back to 0 so it never disagrees
    // with the null result.
    if (data == nullptr || size <= 0)
    {
        size = 0;
        return nullptr;
    }
    return data;
}
} // namespace

bool isFactoryPresetFileName (const juce::String& fileName)
{
    if (! fileName.endsWith (".xml") || fileName == "manifest.xml")
        return false;

    // Drops ".xml"; the name ".xml" alone leaves an empty stem, which is refused before its first
    // character is read.
    const auto stem = fileName.dropLastCharacters (4);
    if (stem.isEmpty() || stem[0] < 'a' || stem[0] > 'z')
        return false;

    return stem.containsOnly ("abcdefghijklmnopqrstuvwxyz0123456789_");
}

bool isUserPresetFileKey (const juce::String& presetKey)
{
    return presetKey.isNotEmpty() && juce::File::isAbsolutePath (presetKey);
}

juce::String resourceNameFor (const juce::String& fileName)
{
    return fileName.replaceCharacter ('.', '_');
}

bool isFactoryPresetEmbedded (const juce::String& fileName, const ResourceLookup& resources)
{
    int size = 0;
    return findResource (fileName, resources, size) != nullptr;
}

std::unique_ptr<juce::XmlElement> loadFactoryPresetXml (const juce::String& fileName)
{
    return loadFactoryPresetXml (fileName, &resources::getNamedResource);
}

std::unique_ptr<juce::XmlElement> loadFactoryPresetXml (const juce::String& fileName, const ResourceLookup& resources)
{
    int size = 0;
    const char* data = findResource (fileName, resources, size);
    return data != nullptr ? xml::parseXmlBytes (data, size) : nullptr;
}
} // namespace quarlow::presets
