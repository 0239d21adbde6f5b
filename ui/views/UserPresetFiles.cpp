/*
 * Turns user preset files into browser entries and supplies the folder, patterns and names that go
 * with them. readUserPreset does the main work: it parses the file, checks that it belongs to this
 * synth, and yields either a filled entry with its document or an unavailable entry with a reason
 * and no document. restoreUserPresetMetadata works the other way, copying descriptive elements
 * from a preset file into a document.
 */
#include "UserPresetFiles.h"

#include "PresetFolderListing.h"
#include "PresetXmlSource.h"
#include "processor/state/StateOwnership.h"
#include "processor/state/StorableText.h"

namespace quarlow::ui::views
{
namespace
{
void appendSplitTags (juce::StringArray& tags, const juce::String& text)
{
    // Both separators are accepted: "Bass; Warm, Dark" gives three tags, each without its outer
    // blanks.
    for (const auto& piece : juce::StringArray::fromTokens (text.replaceCharacter (';', ','), ",", {}))
        tags.add (piece.trim());
}
} // namespace

juce::File defaultUserPresetFolder()
{
    return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory).getChildFile ("Quarlow").getChildFile ("User");
}

bool hasPresetFileExtension (const juce::File& file)
{
    return namesPresetFile (file.getFileName().toStdString());
}

juce::String presetFilePatterns()
{
    // The framework's own chooser reads no brackets, and finds any case through the first.
    return "*.xml;*.[xX][mM][lL]";
}

juce::String userPresetName (const juce::File& file, const juce::XmlElement& root)
{
    const auto name = root.getStringAttribute ("displayName");
    // Trimming serves only the blank test; a name that passes is returned with its outer blanks
    // intact.
    return name.trim().isNotEmpty() ? name : file.getFileNameWithoutExtension();
}

presets::PresetEntry userPresetEntryFromXml (const juce::File& file, const juce::XmlElement& root)
{
    presets::PresetEntry entry;
    entry.xml = file.getFullPathName();
    entry.displayName = userPresetName (file, root);
    entry.available = true;

    if (const auto* description = root.getChildByName ("description"))
        entry.description = description->getAllSubText().trim();

    // Tags from the attribute and from the child element below add up, and a tag given in both is
    // listed twice.
    if (const auto attribute = root.getStringAttribute ("tags"); attribute.isNotEmpty())
        appendSplitTags (entry.tags, attribute);

    if (const auto* tags = root.getChildByName ("tags"))
    {
        // One tag child is enough to choose the element form, and loose text beside it is then
        // ignored. Each tag is its name attribute or, failing that, its text.
        if (tags->getChildByName ("tag") != nullptr)
        {
            for (const auto* tag : tags->getChildWithTagNameIterator ("tag"))
                entry.tags.add (tag->getStringAttribute ("name", tag->getAllSubText()).trim());
        }
        else
        {
            appendSplitTags (entry.tags, tags->getAllSubText());
        }
    }

    if (const auto* preview = root.getChildByName ("preview"))
        entry.preview = preview->getStringAttribute ("src");
    return entry;
}

UserPresetReading readUserPreset (const juce::File& file)
{
    auto root = readUserPresetFileXml (file);
    // A null root tells the caller that there is no usable sound, whichever check failed.
    if (root == nullptr)
        return { unavailableUserPresetEntry (file, unreadablePresetFileReason), nullptr };
    // Listed as loadable only what a load takes: another plug-in's preset would be listed, and
    // its load refused.
    if (! presets::isPresetOfThisSynth (*root))
        return { unavailableUserPresetEntry (file, foreignPresetFileReason), nullptr };
    auto entry = userPresetEntryFromXml (file, *root);
    return { std::move (entry), std::move (root) };
}

presets::PresetEntry unavailableUserPresetEntry (const juce::File& file, const juce::String& reason)
{
    presets::PresetEntry entry;
    // The full path stays the key, as for a readable preset.
    entry.xml = file.getFullPathName();
    entry.displayName = file.getFileNameWithoutExtension();
    entry.description = reason;
    entry.available = false;
    return entry;
}

presets::PresetEntry readUserPresetEntry (const juce::File& file)
{
    return readUserPreset (file).entry;
}

void restoreUserPresetMetadata (juce::XmlElement& document, const juce::XmlElement& presetFile)
{
    for (const char* name : { "description", "tags" })
    {
        auto* carried = document.getChildByName (name);
        const auto* original = presetFile.getChildByName (name);
        if (carried == nullptr || original == nullptr)
            continue;
        // A deep copy, because the preset file's tree keeps its own element.
        auto copy = std::make_unique<juce::XmlElement> (*original);
        // Read from a file of any origin: stored as every saved text is.
        xml::makeStorable (*copy);
        // Deletes the carried element and hands the copy to the document, hence the release.
        document.replaceChildElement (carried, copy.release());
    }
}
} // namespace quarlow::ui::views
