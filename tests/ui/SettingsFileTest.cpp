#include "FileSizeLimit.h"
#include "ScopedEnvironment.h"
#include "ui/SettingsFile.h"

#include <juce_gui_basics/juce_gui_basics.h>
#include <gtest/gtest.h>

#include <cstdlib>

namespace
{
using quarlow::ui::openSettingsFile;
using quarlow::ui::SettingsStore;
using quarlow::test::ScopedEnvironment;

class SettingsFileTest : public ::testing::Test
{
protected:
    quarlow::test::ScopedSettingsFolder settingsFolder;
    juce::File folder = settingsFolder.getFolder();

    juce::File settingsFile() const { return settingsFolder.getFile(); }
    juce::String storedValue (const juce::String& key) const { return settingsFolder.read (key); }
};

TEST_F (SettingsFileTest, LocationFollowsAnAbsoluteSettingsHomeAndIgnoresEmptyOrRelativeOnes)
{
    const auto home = juce::File::getSpecialLocation (juce::File::userHomeDirectory);
    const auto defaultFile = home.getChildFile (".config/Quarlow/Quarlow.settings");
    const auto nested = folder.getChildFile ("a/b");

    struct Case
    {
        juce::String settingsHomeValue;
        juce::File expected;
    };
    const Case cases[] = { { nested.getFullPathName(), nested.getChildFile ("Quarlow.settings") },
                           { "", defaultFile },
                           { "relative/folder", defaultFile },
                           { "~/elsewhere", defaultFile } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.settingsHomeValue);
        ScopedEnvironment env ("TESSIK_SETTINGS_HOME", c.settingsHomeValue);
        EXPECT_EQ (quarlow::ui::settingsFileLocation ("Quarlow", "settings"), c.expected);
    }

    // The first save makes the missing folders; nothing lands in the user's own folder.
    home.getChildFile (".config").deleteRecursively();
    {
        ScopedEnvironment env ("TESSIK_SETTINGS_HOME", nested.getFullPathName());
        auto store = openSettingsFile ("Quarlow", "settings");
        store->setValue ("displayScale", 1.25);
        EXPECT_TRUE (store->saveIfNeeded());
    }
    EXPECT_TRUE (nested.getChildFile ("Quarlow.settings").existsAsFile());
    EXPECT_FALSE (home.getChildFile (".config").exists());
}

TEST_F (SettingsFileTest, OneStorePerFileInAProcessAndEveryChangeSavedOnce)
{
    auto editorStore = openSettingsFile ("Quarlow", "settings");
    auto browserStore = openSettingsFile ("Quarlow", "settings");
    ASSERT_EQ (editorStore.get(), browserStore.get());

    browserStore->setValue ("fav_acid_squelch.xml", true);
    EXPECT_TRUE (browserStore->saveIfNeeded());
    editorStore->setValue ("themeName", "light");
    EXPECT_TRUE (editorStore->saveIfNeeded());
    EXPECT_EQ (storedValue ("fav_acid_squelch.xml"), "1");
    EXPECT_EQ (storedValue ("themeName"), "light");

    // The same value again is no change: the file is not written (a deleted file stays deleted).
    ASSERT_TRUE (settingsFile().deleteFile());
    editorStore->setValue ("themeName", "light");
    EXPECT_FALSE (editorStore->needsToBeSaved());
    EXPECT_TRUE (editorStore->saveIfNeeded());
    EXPECT_FALSE (settingsFile().exists());
}

TEST_F (SettingsFileTest, TypedReadsTakeDefaultsForAbsentKeysAndZeroForText)
{
    ASSERT_TRUE (folder.createDirectory());
    ASSERT_TRUE (settingsFile().replaceWithText ("<PROPERTIES><VALUE name=\"displayScale\" val=\"abc\"/>"
                                                 "<VALUE name=\"activePage\" val=\"3\"/>"
                                                 "<VALUE name=\"showTooltips\" val=\"0\"/></PROPERTIES>"));
    auto store = openSettingsFile ("Quarlow", "settings");
    EXPECT_EQ (store->getDoubleValue ("displayScale", 1.0), 0.0);
    EXPECT_EQ (store->getIntValue ("activePage", 0), 3);
    EXPECT_FALSE (store->getBoolValue ("showTooltips", true));
    EXPECT_EQ (store->getValue ("themeName", "dark"), "dark");
    EXPECT_EQ (store->getDoubleValue ("appearanceContrast", 1.0), 1.0);
}

TEST_F (SettingsFileTest, DamagedFileReadsAsDefaultsAndIsReplacedByTheNextSave)
{
    ASSERT_TRUE (folder.createDirectory());
    juce::String deep;
    for (int i = 0; i < 100000; ++i)
        deep << "<a>";
    struct Row
    {
        const char* what;
        juce::String text;
    };
    const Row rows[] = {
        { "cut off", "<PROPERTIES><VALUE name=\"themeName\" val=\"light\"/><VAL" },
        // The framework's parser alone never returns from this one, or overflows the stack.
        { "processing instruction between text", "<PROPERTIES><VALUE name=\"themeName\" val=\"light\"/>x<?pi?>y</PROPERTIES>" },
        { "nested past any stack", "<PROPERTIES><VALUE name=\"themeName\" val=\"light\"/>" + deep },
    };

    for (const auto& row : rows)
    {
        ASSERT_TRUE (settingsFile().replaceWithText (row.text));
        SettingsStore store (settingsFile());
        EXPECT_EQ (store.getValue ("themeName", "dark"), "dark") << row.what;
        EXPECT_FALSE (store.containsKey ("themeName")) << row.what;
    }

    auto store = openSettingsFile ("Quarlow", "settings");
    store->setValue ("displayScale", 0.75);
    ASSERT_TRUE (store->saveIfNeeded());
    EXPECT_EQ (storedValue ("displayScale"), "0.75");
}

TEST_F (SettingsFileTest, AFileDamagedAfterTheLoadCostsNoKeyTheStoreStillHolds)
{
    settingsFolder.write ({ { "fav_/presets/Bass.xml", "1" }, { "displayScale", "1.25" } });
    auto store = openSettingsFile ("Quarlow", "settings");
    ASSERT_TRUE (store->getBoolValue ("fav_/presets/Bass.xml"));

    // Cut off by something outside the program (a sync tool, a crash of another writer) while
    // the editor is open: the next save must not leave only the key it changed.
    ASSERT_TRUE (settingsFile().replaceWithText ("<PROPERTIES><VALUE name=\"fav_/presets/Bass.xml\" val=\"1\"/><VAL"));
    store->setValue ("themeName", "light");
    ASSERT_TRUE (store->saveIfNeeded());

    EXPECT_EQ (storedValue ("themeName"), "light");
    EXPECT_EQ (storedValue ("fav_/presets/Bass.xml"), "1");
    EXPECT_EQ (storedValue ("displayScale"), "1.25");
    EXPECT_TRUE (store->getBoolValue ("fav_/presets/Bass.xml"));
}

TEST_F (SettingsFileTest, KeysThatDifferOnlyInCaseStayApart)
{
    // Favourites are keyed by a user preset's path, and "Bass.xml" and "bass.xml" are two presets.
    settingsFolder.write ({ { "fav_/presets/Bass.xml", "1" }, { "fav_/presets/bass.xml", "0" } });
    {
        SettingsStore store (settingsFile());
        EXPECT_TRUE (store.getBoolValue ("fav_/presets/Bass.xml"));
        EXPECT_FALSE (store.getBoolValue ("fav_/presets/bass.xml", true));

        store.setValue ("themeName", "light");
        ASSERT_TRUE (store.saveIfNeeded());
    }
    EXPECT_EQ (storedValue ("fav_/presets/Bass.xml"), "1");
    EXPECT_EQ (storedValue ("fav_/presets/bass.xml"), "0");
}

TEST_F (SettingsFileTest, TextWithCodePointsThatAreNoCharactersKeepsTheFileReadable)
{
    // What text read in another encoding can hold: lone surrogates and values past U+10FFFF.
    const juce::juce_wchar oddCodes[] = { 0xd800, 0xdfff, 0x110000, 0x1fffff };
    const auto withCode = [] (juce::juce_wchar code)
    {
        const juce::juce_wchar characters[] = { 'a', code, 'b', 0 };
        return juce::String (juce::CharPointer_UTF32 (characters));
    };
    const auto replaced = withCode (0xfffd);

    for (auto code : oddCodes)
    {
        SCOPED_TRACE (juce::String::toHexString ((int) code).toStdString());
        settingsFolder.write ({ { "fav_/presets/Bass.xml", "1" }, { "displayScale", "1.25" } });
        {
            SettingsStore store (settingsFile());
            store.setValue ("themeJson", withCode (code));
            store.setValue ("fav_/presets/" + withCode (code), true);
            ASSERT_TRUE (store.saveIfNeeded());
        }

        SettingsStore reread (settingsFile());
        EXPECT_TRUE (reread.getBoolValue ("fav_/presets/Bass.xml"));
        EXPECT_EQ (reread.getValue ("displayScale"), "1.25");
        EXPECT_EQ (reread.getValue ("themeJson"), replaced);
        EXPECT_TRUE (reread.getBoolValue ("fav_/presets/" + replaced));
    }

    // Every real character is kept as it is.
    const juce::juce_wchar kept[] = { 'x', 0x01, 0x09, 0xe9, 0xfffe, 0x1f600, 0x10ffff, 0 };
    const juce::String text { juce::CharPointer_UTF32 (kept) };
    {
        SettingsStore store (settingsFile());
        store.setValue ("themeJson", text);
        ASSERT_TRUE (store.saveIfNeeded());
    }
    EXPECT_EQ (SettingsStore (settingsFile()).getValue ("themeJson"), text);
}

TEST_F (SettingsFileTest, FailedSaveKeepsTheChangePendingAndTheValueInEffect)
{
    ASSERT_TRUE (folder.replaceWithText ("a plain file where the folder should be"));
    auto store = openSettingsFile ("Quarlow", "settings");
    store->setValue ("themeName", "light");
    EXPECT_FALSE (store->saveIfNeeded());
    EXPECT_TRUE (store->needsToBeSaved());
    EXPECT_EQ (store->getValue ("themeName"), "light");

    ASSERT_TRUE (folder.deleteFile());
    EXPECT_TRUE (store->saveIfNeeded());
    EXPECT_EQ (storedValue ("themeName"), "light");
}

TEST_F (SettingsFileTest, ASaveThatDoesNotFitOnTheDiskKeepsTheFileAndStaysPending)
{
    auto store = openSettingsFile ("Quarlow", "settings");
    for (int i = 0; i < 40; ++i)
        store->setValue ("fav_/home/me/presets/Bass " + juce::String (i) + ".xml", true);
    ASSERT_TRUE (store->saveIfNeeded());
    const auto saved = settingsFile().loadFileAsString();

    // Room for none of it, for part of it, and for all but the last few bytes.
    for (const rlim_t room : { rlim_t (0), rlim_t (saved.length() / 2), static_cast<rlim_t> (saved.length() - 8) })
    {
        SCOPED_TRACE (static_cast<int> (room));
        store->setValue ("themeName", "light " + juce::String (static_cast<int> (room)));
        {
            const quarlow::test::FileSizeLimit limit (room);
            EXPECT_FALSE (store->saveIfNeeded());
        }
        EXPECT_EQ (settingsFile().loadFileAsString(), saved);
        EXPECT_TRUE (store->needsToBeSaved());
        EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFiles), 1);
    }

    ASSERT_TRUE (store->saveIfNeeded());
    EXPECT_EQ (storedValue ("fav_/home/me/presets/Bass 39.xml"), "1");
}

// Another process writing into the same file; run by SettingsFileTest below through this
// program itself, with the folder in QUARLOW_SETTINGS_CHILD_HOME.
TEST (SettingsFileChildProcess, WritesTheThemeName)
{
    const char* childHome = std::getenv ("QUARLOW_SETTINGS_CHILD_HOME");
    if (childHome == nullptr)
        GTEST_SKIP() << "runs only as the child of the sharing test";

    ScopedEnvironment env ("TESSIK_SETTINGS_HOME", childHome);
    auto store = openSettingsFile ("Quarlow", "settings");
    store->setValue ("themeName", "ocean");
    ASSERT_TRUE (store->saveIfNeeded());
}

TEST_F (SettingsFileTest, WritersInOtherStoresAndProcessesKeepEachOthersKeys)
{
    // Both loaded before anyone wrote: each holds a stale view of the other's keys.
    auto thisProcess = openSettingsFile ("Quarlow", "settings");
    SettingsStore otherInstance (settingsFile());

    thisProcess->setValue ("fav_x", true);
    ASSERT_TRUE (thisProcess->saveIfNeeded());

    {
        ScopedEnvironment childEnv ("QUARLOW_SETTINGS_CHILD_HOME", folder.getFullPathName());
        // A program run in shards hands its shard to the child too, where the one test would fall
        // outside it.
        ScopedEnvironment wholeChild ("GTEST_TOTAL_SHARDS"), fromTheFirst ("GTEST_SHARD_INDEX");
        juce::ChildProcess child;
        const auto program = juce::File::getSpecialLocation (juce::File::currentExecutableFile).getFullPathName();
        ASSERT_TRUE (child.start (juce::StringArray { program, "--gtest_filter=SettingsFileChildProcess.*" }));
        ASSERT_TRUE (child.waitForProcessToFinish (60000));
        ASSERT_EQ (child.getExitCode(), 0u);
    }
    ASSERT_EQ (storedValue ("themeName"), "ocean");

    otherInstance.setValue ("displayScale", 1.25);
    ASSERT_TRUE (otherInstance.saveIfNeeded());

    EXPECT_EQ (storedValue ("fav_x"), "1");
    EXPECT_EQ (storedValue ("themeName"), "ocean");
    EXPECT_EQ (storedValue ("displayScale"), "1.25");

    // A save also brings the saving store up to date with what the others wrote.
    thisProcess->setValue ("showTooltips", false);
    ASSERT_TRUE (thisProcess->saveIfNeeded());
    EXPECT_EQ (thisProcess->getValue ("themeName"), "ocean");
    EXPECT_EQ (thisProcess->getDoubleValue ("displayScale"), 1.25);
    EXPECT_EQ (storedValue ("displayScale"), "1.25");
}
} // namespace
