/*
 * Turns the manifest's XML into categories of preset entries. Bytes or text are parsed first, then
 * the root's name is checked, and one reader walks categories, presets and their details in
 * document order. A missing resource, failed parsing or a wrong root gives an empty list, while
 * problems inside categories and entries are logged and the item is kept. Each entry is finally
 * checked against the embedded files, which sets its available flag.
 */
#include "PresetManifestParser.h"

#include "FactoryPresetFiles.h"
#include "processor/state/GuardedXmlParser.h"

#include <cstdlib>
#include <limits>
#include <memory>
#include <set>

namespace quarlow::presets
{
namespace
{
constexpr int expectedSignaturePairs = 6;

void report (const juce::String& problem)
{
    juce::Logger::writeToLog ("preset manifest: " + problem);
}

// Element names are matched ignoring case, attribute names exactly.
bool isNamed (const juce::XmlElement& element, const char* name)
{
    return element.getTagName().equalsIgnoreCase (name);
}

// Looks at direct children only; a second element of the same name is ignored.
const juce::XmlElement* firstChildNamed (const juce::XmlElement& parent, const char* name)
{
    for (auto* child : parent.getChildIterator())
        if (isNamed (*child, name))
            return child;
    return nullptr;
}

// Reads the leading number: "12 presets" gives 12, and empty or non-numeric text gives 0. A value
// beyond int, such as 99999999999, ends at 2147483647.
int readCount (const juce::String& text)
{
    // strtoll saturates instead of overflowing on absurd digit runs.
    const long long value = std::strtoll (text.toRawUTF8(), nullptr, 10);
    return static_cast<int> (juce::jlimit<long long> (std::numeric_limits<int>::min(),
                                                      std::numeric_limits<int>::max(), value));
}

// The first spelling stays: after "Bass", a later "bass" is dropped, as is blank text.
void addTagUniquely (juce::StringArray& tags, const juce::String& tag)
{
    const auto trimmed = tag.trim();
    if (trimmed.isNotEmpty() && ! tags.contains (trimmed, true))
        tags.add (trimmed);
}

// ";" and "," both separate tags; there is no quoting.
void addTagText (juce::StringArray& tags, const juce::String& text)
{
    juce::StringArray pieces;
    // "bass;acid, lead" splits into three pieces, the last with a leading space that
    // addTagUniquely trims.
    pieces.addTokens (text.replaceCharacter (';', ','), ",", "");
    for (const auto& piece : pieces)
        addTagUniquely (tags, piece);
}

// Tag children take precedence over loose text, which is read only when there are none. A child's
// text is not split, so "warm, soft" in one child stays one tag.
void addTagsElement (juce::StringArray& tags, const juce::XmlElement& tagsElement)
{
    bool hasTagElements = false;
    for (auto* child : tagsElement.getChildIterator())
    {
        if (! isNamed (*child, "tag"))
            continue;
        // Set even for a blank tag, so an element with only blank tag children adds nothing rather
        // than falling back to its text.
        hasTagElements = true;
        addTagUniquely (tags, child->hasAttribute ("name") ? child->getStringAttribute ("name")
                                                           : child->getAllSubText());
    }

    if (! hasTagElements)
        addTagText (tags, tagsElement.getAllSubText());
}

// Reads one document. The sets of seen ids and files span all its categories, so a file listed in
// two categories is noticed; a second read with the same reader would report the first read's
// names as repeats.
class ManifestReader
{
public:
    explicit ManifestReader (const ResourceLookup& files) : presetFiles (files) {}

    std::vector<Category> read (const juce::XmlElement& root)
    {
        std::vector<Category> categories;
        for (auto* child : root.getChildIterator())
            if (isNamed (*child, "category"))
                categories.push_back (readCategory (*child));
        return categories;
    }

private:
    // Held by reference, so the lookup must outlive the reader.
    const ResourceLookup& presetFiles;
    std::set<juce::String> seenCategoryIds, seenFiles;

    Category readCategory (const juce::XmlElement& element)
    {
        Category category;
        category.id = element.getStringAttribute ("id");
        category.name = element.getStringAttribute ("name");
        category.displayCount = readCount (element.getStringAttribute ("displayCount"));

        // An empty id is reported but not stored, so several categories without ids don't count as
        // repeats of one another.
        if (category.id.isEmpty())
            report ("category missing id");
        else if (! seenCategoryIds.insert (category.id).second)
            report ("category id '" + category.id + "' used more than once");

        if (category.name.isEmpty())
            report ("category '" + category.id + "' missing name");

        for (auto* child : element.getChildIterator())
            if (isNamed (*child, "preset"))
                category.presets.push_back (readEntry (*child));

        const auto presetCount = static_cast<int> (category.presets.size());
        // Compared only when the attribute is present, since absence also reads as 0. On a
        // mismatch the manifest's number stays: 8 stated over 7 presets remains 8.
        if (element.hasAttribute ("displayCount") && category.displayCount != presetCount)
            report ("category '" + category.id + "' displayCount " + juce::String (category.displayCount)
                    + " but it holds " + juce::String (presetCount) + " presets");

        return category;
    }

    PresetEntry readEntry (const juce::XmlElement& element)
    {
        PresetEntry entry;
        entry.xml = element.getStringAttribute ("xml");
        entry.displayName = element.getStringAttribute ("displayName");
        entry.flagship = element.getBoolAttribute ("flagship", false);

        if (entry.xml.isEmpty())
            report ("entry '" + entry.displayName + "' missing xml attribute");
        if (entry.displayName.isEmpty())
            report ("entry with xml='" + entry.xml + "' missing displayName attribute");

        if (auto* description = firstChildNamed (element, "description"))
            entry.description = description->getAllSubText().trim();

        if (auto* tryThis = firstChildNamed (element, "tryThis"))
            for (auto* action : tryThis->getChildIterator())
                if (isNamed (*action, "action"))
                    if (const auto text = action->getAllSubText().trim(); text.isNotEmpty())
                        entry.tryThis.add (text);

        // The attribute is read before the element, so its tags lead and its spelling wins for a
        // tag given in both.
        addTagText (entry.tags, element.getStringAttribute ("tags"));
        if (auto* tags = firstChildNamed (element, "tags"))
            addTagsElement (entry.tags, *tags);

        if (auto* signature = firstChildNamed (element, "signature"))
        {
            for (auto* pair : signature->getChildIterator())
                if (isNamed (*pair, "pair"))
                    entry.signature.push_back ({ pair->getStringAttribute ("label"), pair->getStringAttribute ("value") });

            // A wrong number of pairs is only logged; the pairs read stay in the entry. An element
            // with no pairs passes like a missing one.
            const auto count = static_cast<int> (entry.signature.size());
            if (count != 0 && count != expectedSignaturePairs)
                report ("'" + entry.displayName + "' has " + juce::String (count) + " signature pairs (expected 0 or "
                        + juce::String (expectedSignaturePairs) + ")");
        }

        if (auto* preview = firstChildNamed (element, "preview"))
            entry.preview = preview->getStringAttribute ("src");

        checkAvailability (entry);
        return entry;
    }

    // A repeated file is logged but stays available if embedded. A malformed name gets two
    // messages, since the embedding test refuses it too. An empty name skips the first block and
    // ends up unavailable.
    void checkAvailability (PresetEntry& entry)
    {
        if (entry.xml.isNotEmpty())
        {
            if (! isFactoryPresetFileName (entry.xml))
                report ("xml '" + entry.xml + "' is not a factory preset file name"
                        " (lower-case letters, digits and '_', starting with a letter, ending in '.xml')");
            else if (! seenFiles.insert (entry.xml).second)
                report ("xml '" + entry.xml + "' listed more than once (entry '" + entry.displayName + "')");
        }

        entry.available = isFactoryPresetEmbedded (entry.xml, presetFiles);
        if (! entry.available)
            report ("referenced xml '" + entry.xml + "' not available " + juce::String (juce::CharPointer_UTF8 ("\xe2\x80\x94"))
                    + " entry '" + entry.displayName + "' marked unavailable");
    }
};

// Takes ownership of the tree, which is freed on return; the categories hold their own strings.
std::vector<Category> readDocument (std::unique_ptr<juce::XmlElement> root, const ResourceLookup& presetFiles)
{
    if (root == nullptr)
    {
        report ("failed to parse embedded manifest_xml");
        return {};
    }

    if (! isNamed (*root, "presetManifest"))
    {
        report ("root element is '" + root->getTagName() + "', expected 'presetManifest'");
        return {};
    }

    return ManifestReader (presetFiles).read (*root);
}
} // namespace

// A missing resource is caught before parsing, so its log message differs from that of a manifest
// that fails to parse.
std::vector<Category> parseManifestBytes (const char* data, int size, const ResourceLookup& presetFiles)
{
    if (data == nullptr || size <= 0)
    {
        report ("manifest_xml not embedded in BinaryData");
        return {};
    }

    return readDocument (xml::parseXmlBytes (data, size), presetFiles);
}

std::vector<Category> parseManifestText (const juce::String& text, const ResourceLookup& presetFiles)
{
    return readDocument (xml::parseXmlText (text), presetFiles);
}
} // namespace quarlow::presets
