#pragma once

#include "ui/views/FavouritesStore.h"

#include <juce_core/juce_core.h>
#include <map>

namespace quarlow::test
{
// A folder of its own under the system's temporary folder, deleted with everything in it.
class TemporaryFolder
{
public:
    TemporaryFolder()
        : folder (juce::File::getSpecialLocation (juce::File::tempDirectory)
                      .getNonexistentChildFile ("quarlow_browser_", {}, false))
    {
        folder.createDirectory();
    }
    ~TemporaryFolder() { folder.deleteRecursively(); }

    const juce::File& get() const noexcept { return folder; }
    juce::File child (const juce::String& name) const { return folder.getChildFile (name); }

    // Writes a small preset file; body goes inside the PARAMS root, attributes onto it.
    juce::File writePreset (const juce::String& fileName, const juce::String& rootAttributes = {},
                            const juce::String& body = {}) const
    {
        return writePresetIn (folder, fileName, rootAttributes, body);
    }

    static juce::File writePresetIn (const juce::File& folder, const juce::String& fileName,
                                     const juce::String& rootAttributes = {}, const juce::String& body = {})
    {
        auto file = folder.getChildFile (fileName);
        file.replaceWithText ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PARAMS " + rootAttributes + ">" + body + "</PARAMS>\n");
        return file;
    }

private:
    juce::File folder;
};

// count user presets of a whole sound (as large as the editor saves them, so that reading them
// takes time), "Preset 0" to "Preset <count - 1>" in files "p0.xml" and on; returns the folder.
inline juce::File writeSoundPresets (const juce::File& folder, const juce::XmlElement& sound, int count)
{
    folder.createDirectory();
    auto xml = std::make_unique<juce::XmlElement> (sound);
    for (int i = 0; i < count; ++i)
    {
        xml->setAttribute ("displayName", "Preset " + juce::String (i));
        xml->writeTo (folder.getChildFile ("p" + juce::String (i) + ".xml"));
    }
    return folder;
}

// Favourites held in memory, as a settings store would hold them.
class MemoryFavourites final : public ui::views::FavouritesStore
{
public:
    bool isFavourite (const juce::String& key) const override
    {
        const auto found = values.find (keyFor (key));
        return found != values.end() && found->second;
    }
    void setFavourite (const juce::String& key, bool favourite) override { values[keyFor (key)] = favourite; }

    std::map<juce::String, bool> values;
};

inline juce::String param (const juce::String& id, double value)
{
    return "<PARAM id=\"" + id + "\" value=\"" + juce::String (value) + "\"/>";
}
} // namespace quarlow::test
