/*
 * Checks the embedded manifest and preset files against fixed expectations. Two tests go through a
 * Catalogue: one compares its categories, in order, with a table of expected counts, the other
 * holds each entry to common rules and loads its preset file. The third parses the manifest's XML
 * itself, to see which attributes and child elements carry the data. Each test skips itself when
 * no manifest is embedded, and a change to the factory sounds has to be matched in the table and
 * the totals here.
 */
#include "CatalogueTestSupport.h"
#include "processor/presets/EmbeddedResources.h"
#include "processor/presets/FactoryPresetFiles.h"
#include "processor/presets/FactoryProgramList.h"
#include "processor/presets/PresetCatalogue.h"
#include "processor/state/GuardedXmlParser.h"

#include <gtest/gtest.h>
#include <iterator>
#include <set>

// The shipped manifest and preset files. These run once the factory sounds are embedded.
using namespace catalogue_test;
using quarlow::presets::Catalogue;

namespace
{
bool factoryManifestEmbedded()
{
    int size = 0;
    return quarlow::resources::getNamedResource ("manifest_xml", size) != nullptr && size > 0;
}

struct CategoryFacts
{
    const char* id;
    const char* name;
    int presets;
    int flagships;
};

// In manifest order, since the test compares by index. The presets column adds up to 128 and the
// flagships column to 15, the totals checked separately below, so a changed row usually means
// changing those too.
const CategoryFacts factoryCategories[] = {
    { "init", "INIT", 6, 0 },
    { "bass-reese", "BASS \xc2\xb7 REESE", 8, 1 },
    { "bass-sub", "BASS \xc2\xb7 SUB", 8, 1 },
    { "bass-mid", "BASS \xc2\xb7 MID", 9, 1 },
    { "bass-motion", "BASS \xc2\xb7 MOTION", 9, 1 },
    { "bass-resonant", "BASS \xc2\xb7 RESONANT", 7, 1 },
    { "leads", "LEADS", 16, 2 },
    { "plucks", "PLUCKS", 14, 2 },
    { "textures", "TEXTURES \xc2\xb7 PADS", 18, 2 },
    { "percussion", "PERCUSSION", 8, 1 },
    { "fx", "FX", 12, 1 },
    { "performance", "PERFORMANCE", 13, 2 },
};
} // namespace

TEST (FactoryManifest, HoldsTwelveCategoriesOf128AvailablePresetsWithoutAProblem)
{
    if (! factoryManifestEmbedded())
        GTEST_SKIP() << "no factory manifest embedded yet";

    // Has to exist before the catalogue, because the lines of interest are those logged while the
    // catalogue is being built.
    CapturedLog log;
    const Catalogue catalogue;
    EXPECT_TRUE (log.lines.isEmpty()) << log.lines.joinIntoString ("\n");

    // Fatal on a mismatch: the loop indexes the table with the catalogue's positions, and an extra
    // category would read past its end.
    ASSERT_EQ (catalogue.categories.size(), std::size (factoryCategories));
    int flagshipTotal = 0;
    for (size_t i = 0; i < catalogue.categories.size(); ++i)
    {
        const auto& category = catalogue.categories[i];
        const auto& facts = factoryCategories[i];
        EXPECT_EQ (category.id, facts.id);
        // The table holds UTF-8 bytes, and juce::String's plain char constructor expects ASCII, so
        // the middle dot needs explicit decoding.
        EXPECT_EQ (category.name, utf8 (facts.name)) << facts.id;
        EXPECT_EQ (static_cast<int> (category.presets.size()), facts.presets) << facts.id;
        EXPECT_EQ (category.displayCount, facts.presets) << facts.id;

        int flagships = 0;
        for (const auto& entry : category.presets)
            flagships += entry.flagship ? 1 : 0;
        EXPECT_EQ (flagships, facts.flagships) << facts.id;
        flagshipTotal += flagships;
    }
    EXPECT_EQ (flagshipTotal, 15);

    const auto all = catalogue.getAllPresets();
    ASSERT_EQ (all.size(), 128u);
    EXPECT_EQ (catalogue.getTotalPresetCount(), 128);
    EXPECT_EQ (all.front()->xml, "init_clean.xml");
    // Compares addresses, not contents: the flat list must point at the catalogue's own entries,
    // and end with the last preset of the last category.
    EXPECT_EQ (all.back(), &catalogue.categories.back().presets.back());
    EXPECT_EQ (quarlow::presets::availablePresets (catalogue).size(), 128u);
}

TEST (FactoryManifest, FixedRowsAndRulesOfEveryEntry)
{
    if (! factoryManifestEmbedded())
        GTEST_SKIP() << "no factory manifest embedded yet";

    const Catalogue catalogue;

    const auto* init = catalogue.findByXml ("init_clean.xml");
    ASSERT_NE (init, nullptr);
    EXPECT_EQ (init->displayName, "init clean");
    EXPECT_FALSE (init->flagship);
    EXPECT_EQ (init->tags, juce::StringArray ({ "init", "clean", "neutral" }));
    EXPECT_EQ (init->description, utf8 ("single saw, open filter, fast amp \xc2\xb7 neutral starting point"));
    EXPECT_EQ (init->tryThis.size(), 2);

    const auto* glacier = catalogue.findByXml ("dub_glacier.xml");
    ASSERT_NE (glacier, nullptr);
    EXPECT_EQ (glacier->displayName, "dub glacier");
    EXPECT_TRUE (glacier->flagship);
    EXPECT_EQ (glacier->tags, juce::StringArray ({ "bass", "dub", "deep", "slow" }));

    int withActions = 0, withPreview = 0;
    std::set<juce::String> files, displayNames;
    for (const auto* entry : catalogue.getAllPresets())
    {
        EXPECT_TRUE (quarlow::presets::isFactoryPresetFileName (entry->xml)) << entry->xml;
        // insert reports false in second when the value is already in the set, so a repeat fails
        // at its second appearance and is named there.
        EXPECT_TRUE (files.insert (entry->xml).second) << "listed twice: " << entry->xml;
        EXPECT_TRUE (displayNames.insert (entry->displayName).second) << "display name used twice: " << entry->displayName;
        EXPECT_TRUE (entry->displayName.isNotEmpty() && entry->displayName == entry->displayName.toLowerCase()) << entry->xml;
        EXPECT_TRUE (entry->description.isNotEmpty()) << entry->xml;
        EXPECT_FALSE (entry->tags.isEmpty()) << entry->xml;
        // Suggestions come as a pair or not at all; withActions counts the entries that have the
        // pair, "init clean" among them.
        EXPECT_TRUE (entry->tryThis.isEmpty() || entry->tryThis.size() == 2) << entry->xml;
        withActions += entry->tryThis.isEmpty() ? 0 : 1;
        EXPECT_TRUE (entry->signature.empty()) << entry->xml;
        if (entry->preview.isNotEmpty())
        {
            // Dropping four characters removes ".xml", so a preview on dub_glacier.xml must be
            // called dub_glacier_preview.png.
            EXPECT_EQ (entry->preview, entry->xml.dropLastCharacters (4) + "_preview.png");
            ++withPreview;
        }
        else
        {
            // A preview is optional for ordinary presets but required for flagships.
            EXPECT_FALSE (entry->flagship) << "flagship without a preview: " << entry->xml;
        }

        const auto root = quarlow::presets::loadFactoryPresetXml (entry->xml);
        ASSERT_NE (root, nullptr) << entry->xml;
        EXPECT_EQ (root->getTagName(), "PARAMS") << entry->xml;
    }
    EXPECT_EQ (withActions, 9);
    EXPECT_EQ (withPreview, 64);
}

TEST (FactoryManifest, EveryPresetCarriesADescriptionAndATagsAttributeOnly)
{
    if (! factoryManifestEmbedded())
        GTEST_SKIP() << "no factory manifest embedded yet";

    int size = 0;
    const char* data = quarlow::resources::getNamedResource ("manifest_xml", size);
    // Parsed directly because an entry's tag list doesn't show whether it came from an attribute
    // or a child element. The guard above has already established that data is non-null and size
    // positive.
    const auto root = quarlow::xml::parseXmlBytes (data, size);
    ASSERT_NE (root, nullptr);
    EXPECT_EQ (root->getTagName(), "presetManifest");
    EXPECT_EQ (root->getStringAttribute ("version"), "1");

    for (auto* category : root->getChildWithTagNameIterator ("category"))
        for (auto* preset : category->getChildWithTagNameIterator ("preset"))
        {
            const auto file = preset->getStringAttribute ("xml");
            EXPECT_TRUE (preset->hasAttribute ("tags")) << file;
            EXPECT_NE (preset->getChildByName ("description"), nullptr) << file;
            // Tags must not appear as a child element beside the attribute, and no signature
            // element may appear, in line with the empty signature expected of each catalogue
            // entry.
            for (const char* unused : { "tags", "signature" })
                EXPECT_EQ (preset->getChildByName (unused), nullptr) << file << " uses " << unused;
        }
}
