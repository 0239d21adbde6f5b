/*
 * Decides which names may reach the embedded preset data and which keys mean a file on disk. A
 * factory name is checked, turned into a resource name and looked up, and its bytes are then
 * parsed. The availability test stops before parsing, so an embedded but malformed preset still
 * counts as embedded.
 */
#include "FactoryPresetFiles.h"

#include "EmbeddedResources.h"
#include "processor/state/GuardedXmlParser.h"

namespace quarlow::presets
{
namespace
{
const char* findResource (const juce::String& fileName, const ResourceLookup& resources, int& size)
{
    size = 0;
    if (! isFactoryPresetFileName (fileName) || ! resources)
        return nullptr;

    // The temporary string lives only until this statement ends, so the lookup must not keep the
    // name pointer.
    const char* data = resources (resourceNameFor (fileName).toRawUTF8(), size);
    // An empty resource counts as absent, and size is cleared again because the lookup may have
    // written to it.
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
    // The manifest's name would pass the checks below, so it is excluded here.
    if (! fileName.endsWith (".xml") || fileName == "manifest.xml")
        return false;

    // With the extension cut off, a further dot fails the character test: a.b.xml leaves a.b.
    const auto stem = fileName.dropLastCharacters (4);
    if (stem.isEmpty() || stem[0] < 'a' || stem[0] > 'z')
        return false;

    return stem.containsOnly ("abcdefghijklmnopqrstuvwxyz0123456789_");
}

juce::String resourceNameFor (const juce::String& fileName)
{
    return fileName.replaceCharacter ('.', '_');
}

juce::File presetFileForKey (const juce::String& key)
{
    // "~" paths count as absolute to the framework but are the home folder of whoever runs us.
    if (key.isEmpty() || ! juce::File::isAbsolutePath (key) || key.startsWithChar ('~'))
        return {};
    return juce::File (key);
}

bool keyNamesPresetFile (const juce::String& key)
{
    const auto file = presetFileForKey (key);
    return file != juce::File() && file.existsAsFile();
}

juce::String previewResourceName (const juce::String& previewSource)
{
    if (! previewSource.endsWith ("_preview.png"))
        return {};
    // Only .png is cut, so acid_preview.png is tested as acid_preview. A digit or underscore may
    // lead here, unlike in preset names.
    const auto stem = previewSource.dropLastCharacters (4);
    if (stem.isEmpty() || ! stem.containsOnly ("abcdefghijklmnopqrstuvwxyz0123456789_"))
        return {};
    return resourceNameFor (previewSource);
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
