/*
 * Checks a preset catalogue built from in-memory resources. A test fills a FixtureResources with a
 * manifest and preset files, starts a CapturedLog and then constructs the Catalogue from the
 * fixture's lookup, so the messages logged during construction can be compared as a whole list.
 * Queries are then compared with the catalogue's own categories, often by pointer, which shows
 * that they return entries in place and not copies. A manifest that cannot be read must leave an
 * empty catalogue and one message.
 */
#include "CatalogueTestSupport.h"
#include "processor/presets/FactoryProgramList.h"
#include "processor/presets/PresetCatalogue.h"

#include <gtest/gtest.h>
#include <string>

using namespace catalogue_test;
using quarlow::presets::availablePresets;
using quarlow::presets::Catalogue;

namespace
{
// Four presets in three categories. The empty category sits in the middle, so the bass presets are
// at categories[2], and both displayCount values match the presets listed, so they add no message.
const char* const fixtureManifest =
    "<presetManifest version=\"1\">"
    "<category id=\"init\" name=\"INIT\" displayCount=\"2\">"
    "<preset xml=\"init_clean.xml\" displayName=\"init clean\"/>"
    "<preset xml=\"init_missing.xml\" displayName=\"init missing\"/>"
    "</category>"
    "<category id=\"empty\" name=\"EMPTY\"/>"
    "<category id=\"bass-sub\" name=\"BASS SUB\" displayCount=\"2\">"
    "<preset xml=\"dub_glacier.xml\" displayName=\"dub glacier\" flagship=\"true\"/>"
    "<preset xml=\"sub_floor.xml\" displayName=\"sub floor\"/>"
    "</category>"
    "</presetManifest>";

// Holds no init_missing_xml, which makes the manifest's second entry unavailable. Resource names
// carry an underscore where the manifest's file names have a dot.
FixtureResources fixtureResources()
{
    return FixtureResources()
        .with ("manifest_xml", fixtureManifest)
        .with ("init_clean_xml", "<PARAMS/>")
        .with ("dub_glacier_xml", "<PARAMS/>")
        .with ("sub_floor_xml", "<PARAMS/>");
}

juce::StringArray filesOf (const std::vector<const quarlow::presets::PresetEntry*>& entries)
{
    juce::StringArray files;
    for (const auto* entry : entries)
        files.add (entry->xml);
    return files;
}
} // namespace

TEST (PresetCatalogue, ListsEveryEntryInManifestOrderIncludingUnavailableOnes)
{
    const auto resources = fixtureResources();
    CapturedLog log;
    const Catalogue catalogue (resources.lookup());

    ASSERT_EQ (catalogue.categories.size(), 3u);
    EXPECT_EQ (log.lines, juce::StringArray (utf8 ("preset manifest: referenced xml 'init_missing.xml' not available "
                                                   "\xe2\x80\x94 entry 'init missing' marked unavailable")));

    const auto all = catalogue.getAllPresets();
    EXPECT_EQ (filesOf (all), juce::StringArray ({ "init_clean.xml", "init_missing.xml", "dub_glacier.xml", "sub_floor.xml" }));
    EXPECT_EQ (catalogue.getTotalPresetCount(), 4);
    EXPECT_EQ (all[1], &catalogue.categories[0].presets[1]);
    EXPECT_FALSE (all[1]->available);
    // Index 2 of the flat list is the first preset of categories[2], because the empty category
    // between them contributes nothing.
    EXPECT_EQ (all[2], &catalogue.categories[2].presets[0]);
}

TEST (PresetCatalogue, FindsEntriesByExactFileName)
{
    const auto resources = fixtureResources();
    CapturedLog log;
    const Catalogue catalogue (resources.lookup());

    struct Row
    {
        const char* fileName;
        const quarlow::presets::PresetEntry* expected;
    };
    // The rows expecting null differ from a listed name by case, a missing extension or a leading
    // blank, so a lookup that folded case or trimmed its argument would return an entry here.
    const Row rows[] = {
        { "init_clean.xml", &catalogue.categories[0].presets[0] },
        { "init_missing.xml", &catalogue.categories[0].presets[1] },
        { "sub_floor.xml", &catalogue.categories[2].presets[1] },
        { "INIT_CLEAN.XML", nullptr },
        { "init_clean", nullptr },
        { " init_clean.xml", nullptr },
        { "", nullptr },
    };

    for (const auto& row : rows)
        EXPECT_EQ (catalogue.findByXml (row.fileName), row.expected) << row.fileName;

    // A file listed twice is found at its first place.
    const auto twice = FixtureResources()
                           .with ("manifest_xml", "<presetManifest><category id=\"a\" name=\"A\">"
                                                  "<preset xml=\"init_clean.xml\" displayName=\"first\"/>"
                                                  "<preset xml=\"init_clean.xml\" displayName=\"second\"/>"
                                                  "</category></presetManifest>")
                           .with ("init_clean_xml", "<PARAMS/>");
    const Catalogue duplicated (twice.lookup());
    // A null result ends the test here, before the next line dereferences it.
    ASSERT_NE (duplicated.findByXml ("init_clean.xml"), nullptr);
    EXPECT_EQ (duplicated.findByXml ("init_clean.xml")->displayName, "first");
}

TEST (PresetCatalogue, OffersOnlyAvailableEntriesAsPrograms)
{
    const auto resources = fixtureResources();
    CapturedLog log;
    const Catalogue catalogue (resources.lookup());

    // Leaving out init_missing.xml moves the later entries up: dub_glacier.xml is at index 2 among
    // all presets but at index 1 here.
    const auto programs = availablePresets (catalogue);
    ASSERT_EQ (programs.size(), 3u);
    EXPECT_EQ (programs[0].xml, "init_clean.xml");
    EXPECT_EQ (programs[1].xml, "dub_glacier.xml");
    EXPECT_TRUE (programs[1].flagship);
    EXPECT_EQ (programs[2].displayName, "sub floor");
}

TEST (PresetCatalogue, IsEmptyAfterOneMessageWhenTheManifestCannotBeRead)
{
    struct Row
    {
        const char* what;
        FixtureResources resources;
        const char* expectedLine;
    };
    // A missing and an empty manifest resource share one message, while a wrong root and
    // unparsable text each have their own.
    const Row rows[] = {
        { "no manifest resource", FixtureResources().with ("init_clean_xml", "<PARAMS/>"),
          "preset manifest: manifest_xml not embedded in BinaryData" },
        { "empty manifest resource", FixtureResources().with ("manifest_xml", ""),
          "preset manifest: manifest_xml not embedded in BinaryData" },
        { "another root", FixtureResources().with ("manifest_xml", "<presets/>"),
          "preset manifest: root element is 'presets', expected 'presetManifest'" },
        { "garbage", FixtureResources().with ("manifest_xml", "\x01\x02 not xml"),
          "preset manifest: failed to parse embedded manifest_xml" },
    };

    for (const auto& row : rows)
    {
        // A new log for each row, so the comparison below sees the messages of this row's
        // catalogue alone.
        CapturedLog log;
        const Catalogue catalogue (row.resources.lookup());
        EXPECT_TRUE (catalogue.categories.empty()) << row.what;
        EXPECT_EQ (catalogue.getTotalPresetCount(), 0) << row.what;
        EXPECT_TRUE (catalogue.getAllPresets().empty()) << row.what;
        EXPECT_TRUE (availablePresets (catalogue).empty()) << row.what;
        EXPECT_EQ (log.lines, juce::StringArray (row.expectedLine)) << row.what;
    }

    CapturedLog log;
    // The braces make the argument an expression; with empty parentheses this line would declare a
    // function. A lookup without a target must count as a missing manifest.
    const Catalogue withoutLookup (quarlow::presets::ResourceLookup {});
    EXPECT_TRUE (withoutLookup.categories.empty());
    EXPECT_EQ (log.lines, juce::StringArray ("preset manifest: manifest_xml not embedded in BinaryData"));
}
