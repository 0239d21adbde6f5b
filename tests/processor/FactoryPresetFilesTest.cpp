/*
 * Checks the way from a preset's file name to its parsed XML root and, apart from that, the rule
 * that decides when a key stands for a file on disk. Names pass a check and are mapped to a
 * resource name; loading runs first against the embedded resources, then against a fixture lookup
 * that also holds damaged content. Refusals show up as null or false, and the loading tests also
 * require that nothing is logged. The last test changes the current folder of the whole process
 * and has to put it back.
 */
#include "CatalogueTestSupport.h"
#include "processor/presets/FactoryPresetFiles.h"

#include <gtest/gtest.h>

using namespace catalogue_test;
using quarlow::presets::isFactoryPresetFileName;
using quarlow::presets::loadFactoryPresetXml;
using quarlow::presets::resourceNameFor;

TEST (FactoryPresetFiles, AcceptsOnlyNamesThatMapOntoTheirOwnResource)
{
    const std::pair<const char*, bool> rows[] = {
        { "init_clean.xml", true },   { "acid_seq_303.xml", true }, { "a.xml", true },
        { "init_clean", false },      { "init_clean_xml", false },  { "init.clean.xml", false },
        { "manifest.xml", false },    { "Init_Clean.xml", false },  { "init_clean.XML", false },
        { "303_acid.xml", false },    { "_init.xml", false },       { ".xml", false },
        { "init clean.xml", false },  { "init-clean.xml", false },  { "../init_clean.xml", false },
        { "presets/init_clean.xml", false }, { "", false },
    };

    for (const auto& [name, expected] : rows)
        EXPECT_EQ (isFactoryPresetFileName (name), expected) << name;

    EXPECT_EQ (resourceNameFor ("init_clean.xml"), "init_clean_xml");
}

TEST (FactoryPresetFiles, LoadsEmbeddedPresetsByFileNameOnly)
{
    struct Row
    {
        const char* name;
        bool loads;
    };
    const Row rows[] = {
        { "init_clean.xml", true },
        { "init_clean", false },     // no extension
        { "init_clean_xml", false }, // already a resource name
        { "", false },
        { "not_embedded.xml", false },
        { "INIT_CLEAN.xml", false },
        { "manifest.xml", false },   // the manifest is no preset, whatever is embedded
    };

    CapturedLog log;
    for (const auto& row : rows)
    {
        const auto root = loadFactoryPresetXml (row.name);
        EXPECT_EQ (root != nullptr, row.loads) << row.name;
        if (root != nullptr)
        {
            EXPECT_EQ (root->getTagName(), "PARAMS") << row.name;
        }
    }
    // Six of the seven rows are refused, and a refusal is an ordinary answer that writes no log
    // line.
    EXPECT_TRUE (log.lines.isEmpty());
}

TEST (FactoryPresetFiles, GivesNullForEmptyOrBrokenResources)
{
    // The marked entry begins with a UTF-8 byte order mark, which must not stop the parse; the
    // nested one closes its root properly but has a DOCTYPE inside it, and that must give null.
    const auto resources = FixtureResources()
                               .with ("empty_xml", "")
                               .with ("broken_xml", "<PARAMS><PARAM id=\"a\"")
                               .with ("marked_xml", "\xef\xbb\xbf<PARAMS/>")
                               .with ("nested_xml", "<PARAMS><!DOCTYPE x></PARAMS>")
                               .with ("a_b_xml", "<PARAMS b=\"a_b\"/>");
    // With dots turned into underscores, a.b.xml and a_b.xml would both reach a_b_xml, so the
    // dotted spelling has to be refused.
    const std::pair<const char*, bool> rows[] = {
        { "empty.xml", false }, { "broken.xml", false }, { "marked.xml", true }, { "nested.xml", false },
        { "a_b.xml", true },    { "a.b.xml", false },
    };

    CapturedLog log;
    for (const auto& [name, loads] : rows)
        EXPECT_EQ (loadFactoryPresetXml (name, resources.lookup()) != nullptr, loads) << name;
    EXPECT_EQ (loadFactoryPresetXml ("a_b.xml", quarlow::presets::ResourceLookup {}), nullptr);
    EXPECT_TRUE (log.lines.isEmpty());
}

TEST (FactoryPresetFiles, OnlyAnAbsoluteKeyNamesAPresetFile)
{
    const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("quarlow-keys", {}, false);
    ASSERT_TRUE (folder.createDirectory());
    const auto decoy = folder.getChildFile ("init_clean.xml");
    ASSERT_TRUE (decoy.replaceWithText ("<PARAMS><PARAM id=\"drive\" value=\"24\"/></PARAMS>"));

    // A decoy of a factory key's name in the current folder is never taken for the key.
    const auto previousFolder = juce::File::getCurrentWorkingDirectory();
    ASSERT_TRUE (folder.setAsCurrentWorkingDirectory());
    for (const char* key : { "init_clean.xml", "./init_clean.xml", "", "~/init_clean.xml" })
    {
        EXPECT_FALSE (quarlow::presets::keyNamesPresetFile (key)) << key;
        EXPECT_EQ (quarlow::presets::presetFileForKey (key), juce::File()) << key;
    }
    EXPECT_TRUE (quarlow::presets::keyNamesPresetFile (decoy.getFullPathName()));
    EXPECT_EQ (quarlow::presets::presetFileForKey (decoy.getFullPathName()), decoy);
    // An absolute path is not enough: the file must exist and must not be a folder.
    EXPECT_FALSE (quarlow::presets::keyNamesPresetFile (folder.getChildFile ("missing.xml").getFullPathName()));
    EXPECT_FALSE (quarlow::presets::keyNamesPresetFile (folder.getFullPathName()));

    // Leaving the folder comes before deleting it, since Windows does not remove a process's
    // current folder. The key checks are EXPECTs, so a failed one still gets here.
    previousFolder.setAsCurrentWorkingDirectory();
    folder.deleteRecursively();
}
