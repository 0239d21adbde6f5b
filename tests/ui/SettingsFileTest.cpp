/*
 * Checks how settings are found, loaded, changed and saved, by driving a store against real files
 * in a test folder and then reading the file back separately from the store. Most tests run the
 * same path: put a file or an obstacle in place, open a store, change a value, save, and compare
 * what is on disk with what the store still reports. A handle from openSettingsFile is shared
 * within the process, while a SettingsStore built directly on a path has its own view and stands
 * in for another writer. Failure tests also follow what outlives a save or a handle: the pending
 * change, the one-time notice to the user and the log line. The last tests compare the one-pass
 * document reader with the full parser and start this same program as a second process.
 */
#include "Deadline.h"
#include "FileSizeLimit.h"
#include "ForeignReadOnlyFile.h"
#include "processor/CatalogueTestSupport.h"
#include "processor/state/GuardedXmlParser.h"
#include "ScopedEnvironment.h"
#include "SettingsWriteFailureCases.h"
#include "ui/settings/PlainSettingsReader.h"
#include "ui/settings/SettingsDocument.h"
#include "ui/settings/SettingsFile.h"

#include <juce_gui_basics/juce_gui_basics.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <iostream>
#include <sys/stat.h>
#include <unistd.h>
#include <cstring>

namespace
{
using quarlow::ui::openSettingsFile;
using quarlow::ui::SettingsStore;
using quarlow::test::ScopedEnvironment;

// The tests name only "Quarlow" and "settings" when they open a store, and expect the result in
// settingsFile(). That works because the settings folder member is built before the test body
// runs, so a test that needs another place has to set TESSIK_SETTINGS_HOME itself.
class SettingsFileTest : public ::testing::Test
{
protected:
    quarlow::test::ScopedSettingsFolder settingsFolder;
    // Initialised from settingsFolder, so it must stay declared after it: members are built in the
    // order of their declaration.
    juce::File folder = settingsFolder.getFolder();

    juce::File settingsFile() const { return settingsFolder.getFile(); }
    // Asks the folder helper and not a store under test, so a value that is only pending in memory
    // does not pass for a saved one. A key that is missing comes back as "<absent>", which keeps
    // it apart from a key stored with an empty value.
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
    // Only the first row moves the file. The other three are expected to fall back to the default
    // place under the home folder, and the tilde row shows that the text of the variable is not
    // expanded as a shell would do it.
    const Case cases[] = { { nested.getFullPathName(), nested.getChildFile ("Quarlow.settings") },
                           { "", defaultFile },
                           { "relative/folder", defaultFile },
                           { "~/elsewhere", defaultFile } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.settingsHomeValue);
        // Lives for one pass of the loop, so the location is worked out while this row's value is
        // the one in force.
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
    // Compares the addresses: both handles must lead to one and the same store. It is an assertion
    // that stops the test, since the saves below are meant to go through two handles on one store.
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
    // A save with nothing pending reports success, so callers can take false to mean that a change
    // could not be written. The missing file afterwards proves that the call did no writing.
    EXPECT_TRUE (editorStore->saveIfNeeded());
    EXPECT_FALSE (settingsFile().exists());
}

// The standalone shell forgets its stored sound on a reset: the key leaves the file, whether or
// not another writer saved since this store's load, and every other key keeps its value and place.
TEST_F (SettingsFileTest, ARemovedKeyLeavesTheFileAndOtherWritersKeysStay)
{
    for (const bool writtenElsewhereSinceTheLoad : { false, true })
    {
        SCOPED_TRACE (writtenElsewhereSinceTheLoad ? "written elsewhere since the load" : "as loaded");
        // The key to be removed sits second of four, so there is one key before it and two after
        // it. That way the checks below notice a removal that loses, shifts or reorders its
        // neighbours.
        settingsFolder.write ({ { "windowX", "10" }, { "filterState", "4.CAAAAA" }, { "fav_a", "1" }, { "themeName", "dark" } });
        auto store = openSettingsFile ("Quarlow", "settings");
        if (writtenElsewhereSinceTheLoad)
        {
            // Built directly and not through openSettingsFile, so it does not share the view of
            // the store above. Its save changes the file behind that store's back.
            SettingsStore otherInstance (settingsFile());
            otherInstance.setValue ("fav_b", true);
            ASSERT_TRUE (otherInstance.saveIfNeeded());
        }

        store->removeValue ("filterState");
        EXPECT_FALSE (store->containsKey ("filterState"));
        EXPECT_EQ (store->getValue ("themeName"), "dark") << "the keys after it are still found";
        store->setValue ("themeName", "light");
        ASSERT_TRUE (store->saveIfNeeded());

        EXPECT_EQ (storedValue ("filterState"), "<absent>");
        EXPECT_EQ (storedValue ("windowX"), "10");
        EXPECT_EQ (storedValue ("fav_a"), "1");
        EXPECT_EQ (storedValue ("themeName"), "light");
        // In the second pass fav_b was never seen by this store when it loaded. It can only
        // survive if the save takes in what the file holds now and applies the store's own changes
        // to that, instead of writing out the loaded view.
        EXPECT_EQ (storedValue ("fav_b"), writtenElsewhereSinceTheLoad ? "1" : "<absent>");
        const auto text = settingsFile().loadFileAsString();
        // The order is read from the raw text, because a lookup by key would not show it. The
        // value of themeName was changed as well, so this also covers that a changed key is not
        // moved ahead of the others.
        EXPECT_LT (text.indexOf ("windowX"), text.indexOf ("fav_a"));
        EXPECT_LT (text.indexOf ("fav_a"), text.indexOf ("themeName"));

        // Taking out what is not there, or again, is no change.
        store->removeValue ("filterState");
        store->removeValue ("neverStored");
        EXPECT_FALSE (store->needsToBeSaved());
    }
}

TEST_F (SettingsFileTest, TypedReadsTakeDefaultsForAbsentKeysAndZeroForText)
{
    ASSERT_TRUE (folder.createDirectory());
    ASSERT_TRUE (settingsFile().replaceWithText ("<PROPERTIES><VALUE name=\"displayScale\" val=\"abc\"/>"
                                                 "<VALUE name=\"activePage\" val=\"3\"/>"
                                                 "<VALUE name=\"showTooltips\" val=\"0\"/></PROPERTIES>"));
    // Each default below differs from the value expected of a stored key, so a read that wrongly
    // fell back would show. "abc" gives 0.0 and not the default 1.0, because the key is there: a
    // default stands in for a missing key, not for text that is no number.
    auto store = openSettingsFile ("Quarlow", "settings");
    EXPECT_EQ (store->getDoubleValue ("displayScale", 1.0), 0.0);
    EXPECT_EQ (store->getIntValue ("activePage", 0), 3);
    EXPECT_FALSE (store->getBoolValue ("showTooltips", true));
    EXPECT_EQ (store->getValue ("themeName", "dark"), "dark");
    EXPECT_EQ (store->getDoubleValue ("appearanceContrast", 1.0), 1.0);
}

TEST_F (SettingsFileTest, ADamagedFileGivesWhatCanBeReadAndIsKeptBesideItBeforeASave)
{
    ASSERT_TRUE (folder.createDirectory());
    // A hundred thousand elements opened and none closed. A parser that calls itself once per
    // level would run out of stack here, while the one good value before them still has to be
    // read.
    juce::MemoryOutputStream deep;
    deep << "<PROPERTIES><VALUE name=\"themeName\" val=\"light\"/>";
    for (int i = 0; i < 100000; ++i)
        deep << "<a>";
    // Copies the bytes as they are, with no pass through a string class that could re-encode them,
    // which the rows with the byte e9 depend on. The length comes from strlen, so a row made this
    // way cannot contain a zero byte.
    const auto bytesOf = [] (const char* text) { return juce::MemoryBlock (text, std::strlen (text)); };

    // One damaged document and what must still be read from it. An empty list means that no key is
    // expected, yet the save and the kept copy are checked for such a row all the same.
    struct Row
    {
        const char* what;
        juce::MemoryBlock bytes;
        std::vector<std::pair<juce::String, juce::String>> read; // every key read, in order
    };
    // In the row cut inside a value, the quote that should close fav_x is missing, so taken
    // literally its value would run on to the next quote and swallow the start of the following
    // element. The expected result gives up fav_x and picks up again at displayScale. A stray e9
    // byte is expected back as U+FFFD, whose UTF-8 form is ef bf bd, with the text around it
    // unchanged.
    const Row rows[] = {
        { "cut off", bytesOf ("<PROPERTIES><VALUE name=\"themeName\" val=\"light\"/><VALUE name=\"fav_x\" val=\"1\"/><VAL"),
          { { "themeName", "light" }, { "fav_x", "1" } } },
        { "cut inside a value",
          bytesOf ("<PROPERTIES><VALUE name=\"themeName\" val=\"light\"/><VALUE name=\"fav_x\" val=\"1<VALUE name=\"displayScale\" val=\"1.25\"/>"),
          { { "themeName", "light" }, { "displayScale", "1.25" } } },
        // One byte of another encoding costs only itself.
        { "a Latin-1 byte in one value",
          bytesOf ("<PROPERTIES><VALUE name=\"themeName\" val=\"light\"/><VALUE name=\"lastStateFile\" val=\"/home/me/Caf\xe9.state\"/>"
                   "<VALUE name=\"fav_x\" val=\"1\"/></PROPERTIES>"),
          { { "themeName", "light" }, { "lastStateFile", juce::CharPointer_UTF8 ("/home/me/Caf\xef\xbf\xbd.state") }, { "fav_x", "1" } } },
        { "a Latin-1 byte and a cut", bytesOf ("<PROPERTIES><VALUE name=\"a\" val=\"\xe9\"/><VALUE name=\"b\" val=\"2\"/><VALUE na"),
          { { "a", juce::CharPointer_UTF8 ("\xef\xbf\xbd") }, { "b", "2" } } },
        // The framework's parser alone never returns from this one, or overflows the stack.
        { "processing instruction between text", bytesOf ("<PROPERTIES><VALUE name=\"themeName\" val=\"light\"/>x<?pi?>y</PROPERTIES>"),
          { { "themeName", "light" } } },
        { "nested past any stack", deep.getMemoryBlock(), { { "themeName", "light" } } },
        { "another document", bytesOf ("<theme name=\"dark\"/>"), {} },
        { "no XML at all", bytesOf ("\x01\x02 settings? <VALUE"), {} },
        { "a value that is XML itself",
          bytesOf ("<PROPERTIES><VALUE name=\"audioSetup\"><DEVICESETUP deviceType=\"ALSA\"/></VALUE><VALUE name=\"x\" val=\"1\"/><"),
          { { "audioSetup", "<DEVICESETUP deviceType=\"ALSA\"/>" }, { "x", "1" } } },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.what);
        ASSERT_TRUE (settingsFile().replaceWithData (row.bytes.getData(), row.bytes.getSize()));
        // Removes the copy left by the row before, so the one compared below must have been made
        // by this row's save.
        settingsFile().getSiblingFile ("Quarlow.settings.damaged").deleteFile();
        {
            SettingsStore store (settingsFile());
            for (const auto& [key, value] : row.read)
                EXPECT_EQ (store.getValue (key, "<absent>"), value) << key;
            // A change is needed to make the save write at all. The key is in none of the rows, so
            // it cannot be confused with something recovered from the damaged bytes.
            store.setValue ("showTooltips", false);
            ASSERT_TRUE (store.saveIfNeeded());
        }

        // The damaged bytes are kept as they were; the file holds what was read and the change.
        juce::MemoryBlock kept;
        ASSERT_TRUE (settingsFile().getSiblingFile ("Quarlow.settings.damaged").loadFileAsData (kept));
        EXPECT_TRUE (kept == row.bytes);
        // A fresh store on the path shows that the recovered keys reached the file and were not
        // just held in memory by the store that found the damage.
        SettingsStore reread (settingsFile());
        for (const auto& [key, value] : row.read)
            EXPECT_EQ (reread.getValue (key, "<absent>"), value) << key;
        EXPECT_EQ (reread.getValue ("showTooltips"), "0");
    }

    // A whole file keeps no copy; a later damage replaces the copy with the newest bytes.
    settingsFile().getSiblingFile ("Quarlow.settings.damaged").deleteFile();
    settingsFolder.write ({ { "themeName", "light" } });
    {
        SettingsStore store (settingsFile());
        store.setValue ("fav_y", true);
        ASSERT_TRUE (store.saveIfNeeded());
    }
    EXPECT_FALSE (settingsFile().getSiblingFile ("Quarlow.settings.damaged").exists());
    // The copy is not deleted between the two rounds, so the second round must overwrite the first
    // one's copy.
    for (const char* damage : { "<PROPERTIES><VALUE name=\"a\" val=\"1\"/><", "<PROPERTIES><VALUE name=\"b\" val=\"2\"/><" })
    {
        ASSERT_TRUE (settingsFile().replaceWithText (damage));
        SettingsStore store (settingsFile());
        // Both texts are 38 characters long, so the same value is set twice. It still counts as a
        // change each time, because the file was replaced by text without fav_z and a new store
        // was loaded from it.
        store.setValue ("fav_z", juce::String (damage).length());
        ASSERT_TRUE (store.saveIfNeeded());
        EXPECT_EQ (settingsFile().getSiblingFile ("Quarlow.settings.damaged").loadFileAsString(), damage);
    }
}

TEST_F (SettingsFileTest, AFileDamagedAfterTheLoadCostsNoKeyTheStoreStillHolds)
{
    settingsFolder.write ({ { "fav_/presets/Bass.xml", "1" }, { "displayScale", "1.25" } });
    auto store = openSettingsFile ("Quarlow", "settings");
    ASSERT_TRUE (store->getBoolValue ("fav_/presets/Bass.xml"));

    // Cut off by something outside the program (a sync tool, a crash of another writer) while
    // the editor is open: the next save must not leave only the key it changed.
    ASSERT_TRUE (settingsFile().replaceWithText ("<PROPERTIES><VALUE name=\"fav_/presets/Bass.xml\" val=\"1\"/><VAL"));
    // At this point the file can still give up the favourite, but displayScale exists only in the
    // store's memory. The save therefore has to combine three sources: what can be read from the
    // cut file, what the store loaded earlier, and the new themeName.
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
        // The default is true, so false can only come from the stored "0" of the lower-case key.
        // If the two keys were treated as one, one of these two reads would give the wrong answer.
        EXPECT_FALSE (store.getBoolValue ("fav_/presets/bass.xml", true));

        // An unrelated change, there to make the store write the whole document again. The checks
        // after the block then show that both spellings came through the rewrite with their own
        // values.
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
    // Puts the code between two plain letters, so a reader that stops at it or drops what follows
    // is noticed by the missing "b". The closing zero ends the UTF-32 text.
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
            // The odd code goes into a value here and into a key on the next line, since both end
            // up as attribute text in the same file. One badly written attribute could make the
            // whole document unreadable, which is why the two older keys are checked as well.
            store.setValue ("themeJson", withCode (code));
            store.setValue ("fav_/presets/" + withCode (code), true);
            ASSERT_TRUE (store.saveIfNeeded());
        }

        SettingsStore reread (settingsFile());
        EXPECT_TRUE (reread.getBoolValue ("fav_/presets/Bass.xml"));
        EXPECT_EQ (reread.getValue ("displayScale"), "1.25");
        // The bad code comes back as U+FFFD, for example "a", d800, "b" as "a", fffd, "b". The
        // favourite is looked up under its replaced name for the same reason.
        EXPECT_EQ (reread.getValue ("themeJson"), replaced);
        EXPECT_TRUE (reread.getBoolValue ("fav_/presets/" + replaced));
    }

    // Every real character is kept as it is.
    const juce::juce_wchar kept[] = { 'x', 0x01, 0x09, 0xe9, 0xfffe, 0x1f600, 0x10ffff, 0 };
    // Control characters such as 1 and 9 need care in the file: XML turns a raw tab inside an
    // attribute into a space, so it has to be written as a character reference to come back as it
    // was. The last zero ends the text and is not part of it.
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
    // With a plain file at the folder's path the settings folder cannot be made, whoever runs the
    // test. A failure made with permissions would not stop root.
    ASSERT_TRUE (folder.replaceWithText ("a plain file where the folder should be"));
    auto store = openSettingsFile ("Quarlow", "settings");
    store->setValue ("themeName", "light");
    EXPECT_FALSE (store->saveIfNeeded());
    EXPECT_TRUE (store->needsToBeSaved());
    EXPECT_EQ (store->getValue ("themeName"), "light");

    ASSERT_TRUE (folder.deleteFile());
    // No value is set again before this save. It has something to write only because the failed
    // one left its change pending.
    EXPECT_TRUE (store->saveIfNeeded());
    EXPECT_EQ (storedValue ("themeName"), "light");
}

TEST_F (SettingsFileTest, ASaveThatDoesNotFitOnTheDiskKeepsTheFileAndStaysPending)
{
    // Forty long keys make the document large enough that half of it is a real partial write, and
    // not just a cut in the first few bytes.
    auto store = openSettingsFile ("Quarlow", "settings");
    for (int i = 0; i < 40; ++i)
        store->setValue ("fav_/home/me/presets/Bass " + juce::String (i) + ".xml", true);
    ASSERT_TRUE (store->saveIfNeeded());
    const auto saved = settingsFile().loadFileAsString();

    // Room for none of it, for part of it, and for all but the last few bytes.
    for (const rlim_t room : { rlim_t (0), rlim_t (saved.length() / 2), static_cast<rlim_t> (saved.length() - 8) })
    {
        SCOPED_TRACE (static_cast<int> (room));
        // Adding themeName makes the new document longer than the saved one, so even the largest
        // limit, eight bytes short of the saved length, is too small for it. The value differs in
        // every round, so there is a new change each time.
        store->setValue ("themeName", "light " + juce::String (static_cast<int> (room)));
        {
            // The limit covers this one save. The checks that follow and the final save need to
            // run without it.
            const quarlow::test::FileSizeLimit limit (room);
            EXPECT_FALSE (store->saveIfNeeded());
        }
        EXPECT_EQ (settingsFile().loadFileAsString(), saved);
        EXPECT_TRUE (store->needsToBeSaved());
        // Exactly one file in the folder means that the failed save left no half-written helper
        // file beside the settings.
        EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFiles), 1);
    }

    ASSERT_TRUE (store->saveIfNeeded());
    EXPECT_EQ (storedValue ("fav_/home/me/presets/Bass 39.xml"), "1");
}

TEST_F (SettingsFileTest, WhatIsNoRegularFileIsReadAsEmptyLeftAloneAndLoggedOnce)
{
    // Each row makes something at the settings path that is not a regular file, then recognises it
    // from its mode bits after the store is gone. The make functions return void because the gtest
    // assertions inside them need that, so a failed assertion there leaves the function and not
    // the test.
    struct Row
    {
        const char* what;
        std::function<void (const juce::File&)> make;
        std::function<bool (const struct stat&)> isStillThere;
    };
    const Row rows[] = {
        // An open of a pipe waits for a writer: the editor would never open.
        { "a named pipe", [] (const juce::File& f) { ASSERT_EQ (::mkfifo (f.getFullPathName().toRawUTF8(), 0600), 0); },
          [] (const struct stat& info) { return S_ISFIFO (info.st_mode); } },
        { "a folder", [] (const juce::File& f) { ASSERT_TRUE (f.createDirectory()); },
          [] (const struct stat& info) { return S_ISDIR (info.st_mode); } },
        { "a link to a device", [] (const juce::File& f) { ASSERT_EQ (::symlink ("/dev/zero", f.getFullPathName().toRawUTF8()), 0); },
          [] (const struct stat& info) { return S_ISLNK (info.st_mode); } },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.what);
        // A home of its own: what one row's store could not save stays in effect on its path.
        const auto home = folder.getChildFile (row.what);
        const ScopedEnvironment settingsHome ("TESSIK_SETTINGS_HOME", home.getFullPathName());
        const auto settingsFile = home.getChildFile ("Quarlow.settings");
        ASSERT_TRUE (home.createDirectory());
        row.make (settingsFile);
        {
            // Opening a pipe with no writer can wait for good, and reading /dev/zero never reaches
            // an end. The deadline is declared before the store, so it still stands when the store
            // is destroyed and makes its last attempt to save.
            const quarlow::test::Deadline deadline (std::chrono::seconds (30), std::string ("a store on ") + row.what);
            catalogue_test::CapturedLog log;
            auto store = openSettingsFile ("Quarlow", "settings");
            EXPECT_FALSE (store->containsKey ("themeName"));
            // Two different values make two failed saves, while the check below allows a single
            // log line for them both.
            for (const char* theme : { "light", "ocean" })
            {
                store->setValue ("themeName", theme);
                EXPECT_FALSE (store->saveIfNeeded());
                EXPECT_EQ (store->getValue ("themeName"), theme) << "in effect while the store lives";
            }
            EXPECT_FALSE (store->takeUnreportedWriteFailure()) << "not the user's file to warn about";
            EXPECT_EQ (log.lines.size(), 1) << log.lines.joinIntoString ("\n");
            EXPECT_TRUE (log.lines[0].contains (settingsFile.getFullPathName()));
        }
        struct stat info {};
        // Looks at the path itself with lstat. A plain stat would follow the link and report the
        // device, so the row with the link could not tell whether its link was still there.
        ASSERT_EQ (::lstat (settingsFile.getFullPathName().toRawUTF8(), &info), 0);
        EXPECT_TRUE (row.isStillThere (info));
        // One entry in the folder: neither a copy of damaged bytes nor a helper file was put
        // beside the object.
        EXPECT_EQ (home.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1);
    }
}

TEST_F (SettingsFileTest, ALinkedFileIsWrittenThroughTheLink)
{
    struct Row
    {
        const char* what;
        juce::String linkText;   // what the settings path links to
        juce::String targetPath; // relative to the settings folder
    };
    // In the chain the settings path leads to second.link, which leads to
    // dotfiles/Quarlow.settings. In the last row the folder "new" does not exist either, so the
    // save has to make both the folder and the file at the far end of the link.
    const Row rows[] = {
        { "absolute", folder.getChildFile ("dotfiles/Quarlow.settings").getFullPathName(), "dotfiles/Quarlow.settings" },
        { "relative", "dotfiles/Quarlow.settings", "dotfiles/Quarlow.settings" },
        { "a chain of links", "second.link", "dotfiles/Quarlow.settings" },
        { "dangling: the save makes the target", "dotfiles/new/Quarlow.settings", "dotfiles/new/Quarlow.settings" },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.what);
        // Clears the links and files of the row before, because symlink fails when its path is
        // already taken.
        folder.deleteRecursively();
        ASSERT_TRUE (folder.getChildFile ("dotfiles").createDirectory());
        const auto target = folder.getChildFile (row.targetPath);
        const bool dangling = row.targetPath.contains ("new");
        if (! dangling)
        {
            ASSERT_TRUE (target.replaceWithText ("<PROPERTIES><VALUE name=\"fav_x\" val=\"1\"/></PROPERTIES>"));
        }
        // Made for every row, though only the chain goes through it. The link text is relative to
        // the folder that holds the link, so it reaches dotfiles from the settings folder.
        ASSERT_EQ (::symlink ("dotfiles/Quarlow.settings", folder.getChildFile ("second.link").getFullPathName().toRawUTF8()), 0);
        ASSERT_EQ (::symlink (row.linkText.toRawUTF8(), settingsFile().getFullPathName().toRawUTF8()), 0);

        {
            auto store = openSettingsFile ("Quarlow", "settings");
            EXPECT_EQ (store->getBoolValue ("fav_x"), ! dangling);
            store->setValue ("themeName", "light");
            ASSERT_TRUE (store->saveIfNeeded());
        }

        EXPECT_TRUE (settingsFile().isSymbolicLink()) << "the link stays a link";
        // Compares one step and not the final file: for the chain the expected target is
        // second.link. This shows that the link still holds its old text, and was not rewritten to
        // point straight at the end.
        EXPECT_EQ (settingsFile().getLinkedTarget().getFullPathName(),
                   row.linkText.startsWithChar ('/') ? row.linkText : folder.getChildFile (row.linkText).getFullPathName());
        // Opened on the real file, so the result does not depend on the link handling that is
        // being tested.
        SettingsStore reread (target);
        EXPECT_EQ (reread.getValue ("themeName"), "light");
        EXPECT_EQ (reread.getBoolValue ("fav_x"), ! dangling);
    }
}

// A relative link climbs from the folder the link really lies in: when the settings folder is
// itself a link (a configuration folder kept elsewhere), ".." leads out of the real folder, not
// out of the linked name. Read and written there, never beside the linked name.
TEST_F (SettingsFileTest, ARelativeLinkInALinkedFolderIsFollowedFromTheRealFolder)
{
    ASSERT_TRUE (folder.getChildFile ("kept/config").createDirectory());
    ASSERT_TRUE (folder.getChildFile ("kept/store").createDirectory());
    // The link text ../store starts from the real folder kept/config and so reaches kept/store,
    // which is this file. Worked out from the name folder/config alone, the same text would give
    // folder/store, a place that must not appear.
    const auto real = folder.getChildFile ("kept/store/Quarlow.settings");
    ASSERT_TRUE (real.replaceWithText ("<PROPERTIES><VALUE name=\"fav_x\" val=\"1\"/></PROPERTIES>"));
    // folder/config -> kept/config, and in it Quarlow.settings -> ../store/Quarlow.settings.
    const auto linkedFolder = folder.getChildFile ("config");
    ASSERT_EQ (::symlink ("kept/config", linkedFolder.getFullPathName().toRawUTF8()), 0);
    const auto path = linkedFolder.getChildFile ("Quarlow.settings");
    ASSERT_EQ (::symlink ("../store/Quarlow.settings", path.getFullPathName().toRawUTF8()), 0);
    ASSERT_TRUE (path.existsAsFile()) << "the system finds the file through both links";

    {
        SettingsStore store (path);
        EXPECT_TRUE (store.getBoolValue ("fav_x")) << "read from the file the link names";
        store.setValue ("themeName", "light");
        ASSERT_TRUE (store.saveIfNeeded());
    }
    EXPECT_FALSE (folder.getChildFile ("store").exists()) << "nothing made beside the linked folder's name";
    EXPECT_TRUE (path.isSymbolicLink());
    SettingsStore reread (real);
    EXPECT_EQ (reread.getValue ("themeName"), "light");
    EXPECT_TRUE (reread.getBoolValue ("fav_x"));
}

TEST_F (SettingsFileTest, AFileThatCannotBeWrittenStaysAsItIsAndIsReportedOnce)
{
    settingsFolder.write ({ { "themeName", "light" }, { "fav_x", "1" } });
    juce::MemoryBlock before;
    ASSERT_TRUE (settingsFile().loadFileAsData (before));
    // Filled once the file is read-only, so it records the owner, mode and inode that the saves
    // below meet.
    struct stat original {};
    {
        const quarlow::test::ForeignReadOnlyFile readOnly (settingsFile());
        ASSERT_EQ (::stat (settingsFile().getFullPathName().toRawUTF8(), &original), 0);
        if (! readOnly.ownedByAnother())
            std::cout << "[ NOTE ] not run as root: the read-only file stays this user's own\n";

        auto store = openSettingsFile ("Quarlow", "settings");
        EXPECT_EQ (store->getValue ("themeName"), "light") << "read as usual";
        EXPECT_FALSE (store->takeUnreportedWriteFailure()) << "nothing failed yet";
        // Three different values, so each pass is a real new change with its own failed save. The
        // value must be in effect after each one although nothing reaches the disk.
        for (const char* page : { "1", "2", "3" })
        {
            store->setValue ("activePage", page);
            EXPECT_FALSE (store->saveIfNeeded());
            EXPECT_EQ (store->getValue ("activePage"), page);
        }
        // Taken after all three failures, which have to add up to one report. Taking it clears it,
        // so the next call has nothing left to give, while the change itself stays pending.
        EXPECT_TRUE (store->takeUnreportedWriteFailure());
        EXPECT_FALSE (store->takeUnreportedWriteFailure()) << "told once";
        EXPECT_TRUE (store->needsToBeSaved());
    }

    struct stat after {};
    ASSERT_EQ (::lstat (settingsFile().getFullPathName().toRawUTF8(), &after), 0);
    EXPECT_TRUE (S_ISREG (after.st_mode));
    // A save that writes a new file and renames it over the old one would give another inode even
    // with the same bytes, owner and mode. The comparison of the bytes below covers the opposite
    // case, a write into the same file.
    EXPECT_EQ (after.st_ino, original.st_ino) << "not replaced by another file";
    EXPECT_EQ (after.st_uid, original.st_uid);
    EXPECT_EQ (after.st_mode, original.st_mode);
    juce::MemoryBlock now;
    ASSERT_TRUE (settingsFile().loadFileAsData (now));
    EXPECT_TRUE (now == before);
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1);
}

// Each way a save can fail: the user is told the reason once, however often the change and the
// delayed save try again, one line is logged, and the change holds while the program runs.
TEST_F (SettingsFileTest, EachWriteFailureIsToldOnceWithItsReasonLoggedOnceAndTheChangeKept)
{
    // The body runs once for each prepared failure and each has its own home folder. A failed
    // assertion in it ends that one run, not the whole test.
    quarlow::test::forEachSettingsWriteFailure (folder, [] (const quarlow::test::SettingsWriteFailureCase& c, const juce::File& home, auto&)
    {
        const auto file = home.getChildFile ("Quarlow.settings");
        // Declared outside the block of the store, so it also catches what the store logs when it
        // is destroyed.
        catalogue_test::CapturedLog log;
        {
            SettingsStore store (file);
            store.setValue ("themeName", "light");
            EXPECT_FALSE (store.saveIfNeeded());
            const auto told = store.takeUnreportedWriteFailure();
            ASSERT_TRUE (told.has_value());
            EXPECT_EQ (quarlow::ui::settingsWriteFailureNotice (*told), c.notice);

            // "ocean" twice: the second is the delayed save trying again without a new change.
            for (const char* theme : { "ocean", "ocean", "dark" })
            {
                store.setValue ("themeName", theme);
                EXPECT_FALSE (store.saveIfNeeded());
                EXPECT_FALSE (store.takeUnreportedWriteFailure()) << "told once";
            }
            EXPECT_EQ (store.getValue ("themeName"), "dark");
            EXPECT_TRUE (store.needsToBeSaved());
        } // the store's last save, at its end, fails the same way
        // Five saves fail in all: the first one, three in the loop and the last at the store's
        // end. One line must stand for all five.
        ASSERT_EQ (log.lines.size(), 1) << log.lines.joinIntoString ("\n");
        EXPECT_TRUE (log.lines[0].contains (file.getFullPathName() + " could not be written")) << log.lines[0];
    });
}

// Every editor of a plug-in closed after a failed write: the change stays in effect for the rest
// of the process, is told once, and lands with the first save that can be made. Once landed,
// nothing of it lingers over what the file holds.
TEST_F (SettingsFileTest, AChangeThatCouldNotBeWrittenOutlivesEveryHandleUntilASaveLandsIt)
{
    // The three blocks open and drop a handle one after the other, so what is found in a later
    // block was neither in the file nor in a live store. The function passed as mend takes the
    // obstacle away, and until it is called every save here is expected to fail.
    quarlow::test::forEachSettingsWriteFailure (folder, [] (const auto&, const juce::File& home, const std::function<void()>& mend)
    {
        const auto file = home.getChildFile ("Quarlow.settings");
        catalogue_test::CapturedLog log;
        {
            auto store = openSettingsFile ("Quarlow", "settings");
            store->setValue ("themeName", "light");
            EXPECT_FALSE (store->saveIfNeeded());
            EXPECT_TRUE (store->takeUnreportedWriteFailure());
        }
        {
            // No handle was left after the block above and the file was never written, yet the
            // value is back and still pending. The notice was already taken, and that too must be
            // remembered, or reopening the editor would tell the user again.
            auto store = openSettingsFile ("Quarlow", "settings");
            EXPECT_EQ (store->getValue ("themeName"), "light");
            EXPECT_TRUE (store->needsToBeSaved());
            EXPECT_FALSE (store->takeUnreportedWriteFailure()) << "told once";
            store->setValue ("showTooltips", false); // left to the last handle's save, which fails the same way
        }
        {
            auto store = openSettingsFile ("Quarlow", "settings");
            EXPECT_EQ (store->getValue ("themeName"), "light");
            EXPECT_FALSE (store->getBoolValue ("showTooltips", true));
            mend();
            store->setValue ("activePage", 3);
            ASSERT_TRUE (store->saveIfNeeded());
        }
        // Reads the file after the save that worked. Each of the three keys was set through a
        // different handle, so finding them together shows that the changes were gathered up on
        // the way.
        const SettingsStore written (file);
        for (auto [key, value] : { std::pair<const char*, const char*> { "themeName", "light" }, { "showTooltips", "0" }, { "activePage", "3" } })
            EXPECT_EQ (written.getValue (key, "<absent>"), value) << key;
        EXPECT_EQ (log.lines.size(), 1) << log.lines.joinIntoString ("\n");

        // Another writer's value now stands: the landed change is not put over it again.
        {
            // Replaces the landed value with another one. If the process still held on to "light"
            // after writing it, the store opened below would show that, or would have something to
            // save, instead of "ocean".
            SettingsStore other (file);
            other.setValue ("themeName", "ocean");
            ASSERT_TRUE (other.saveIfNeeded());
        }
        auto store = openSettingsFile ("Quarlow", "settings");
        EXPECT_EQ (store->getValue ("themeName"), "ocean");
        EXPECT_FALSE (store->needsToBeSaved());
    });
}

// The last handle's own save meets the failure first (the delayed save had not run): the next
// store on the file tells it.
TEST_F (SettingsFileTest, AFailureFirstMetAsTheLastHandleGoesIsToldByTheNextStore)
{
    ASSERT_TRUE (folder.replaceWithText ("a plain file where the folder should be"));
    // The handle is a temporary and goes at the end of this statement. Its closing save is the
    // first to fail, at a moment when no caller is left to ask for the reason.
    openSettingsFile ("Quarlow", "settings")->setValue ("themeName", "light");

    auto store = openSettingsFile ("Quarlow", "settings");
    EXPECT_EQ (store->getValue ("themeName"), "light");
    const auto told = store->takeUnreportedWriteFailure();
    ASSERT_TRUE (told.has_value());
    EXPECT_EQ (quarlow::ui::settingsWriteFailureNotice (*told), "Settings folder is a file: changes are not saved");
}

TEST_F (SettingsFileTest, AFailureIsToldAgainAfterASaveThatLandedOrForAnotherReason)
{
    // Only the parent is made, so that Quarlow itself can be a plain file, be missing, or be a
    // folder, as each step below needs it.
    const auto home = folder.getChildFile ("config/Quarlow");
    ASSERT_TRUE (home.getParentDirectory().createDirectory());
    catalogue_test::CapturedLog log;
    SettingsStore store (home.getChildFile ("Quarlow.settings"));
    // Makes one change, tries to save it and returns the text the user would see, or "<nothing>"
    // if there is no new report. The result of the save is not looked at, because the steps below
    // use it for saves that work and for saves that fail.
    const auto toldAfterSaving = [&store] (const char* theme) -> juce::String
    {
        store.setValue ("themeName", theme);
        store.saveIfNeeded();
        const auto told = store.takeUnreportedWriteFailure();
        return told.has_value() ? quarlow::ui::settingsWriteFailureNotice (*told) : juce::String ("<nothing>");
    };
    const juce::String homeIsAFile ("Settings folder is a file: changes are not saved");

    ASSERT_TRUE (home.replaceWithText ("not a folder"));
    EXPECT_EQ (toldAfterSaving ("light"), homeIsAFile);
    ASSERT_TRUE (home.deleteFile());
    EXPECT_EQ (toldAfterSaving ("ocean"), "<nothing>");
    EXPECT_FALSE (store.needsToBeSaved());

    // The save that worked has turned this path into a folder with a file in it, so it must be
    // emptied and removed before a plain file can take its place.
    ASSERT_TRUE (home.deleteRecursively());
    ASSERT_TRUE (home.replaceWithText ("not a folder"));
    EXPECT_EQ (toldAfterSaving ("dark"), homeIsAFile) << "told again: the save before landed";

    ASSERT_TRUE (home.deleteFile());
    ASSERT_TRUE (home.createDirectory());
    {
        const quarlow::test::ForeignReadOnlyFile readOnly (home, 0555);
        EXPECT_EQ (toldAfterSaving ("candy"), "Settings folder is read-only: changes are not saved") << "another reason";
        // Same reason as the call before with no successful save in between, so nothing is told
        // although this is a new change.
        EXPECT_EQ (toldAfterSaving ("candy 2"), "<nothing>");
    }
    // One line for each notice told: the file in the way, the same again after a save that landed,
    // and the read-only folder. The repeated failure with "candy 2" adds none.
    EXPECT_EQ (log.lines.size(), 3) << log.lines.joinIntoString ("\n");
}

TEST_F (SettingsFileTest, ASaveKeepsTheFilesOwnerAndPermissions)
{
    settingsFolder.write ({ { "fav_x", "1" } });
    const auto path = settingsFile().getFullPathName().toRawUTF8();

    // The user's own private file stays private.
    ASSERT_EQ (::chmod (path, 0600), 0);
    {
        SettingsStore store (settingsFile());
        store.setValue ("themeName", "light");
        ASSERT_TRUE (store.saveIfNeeded());
    }
    struct stat info {};
    ASSERT_EQ (::stat (path, &info), 0);
    // The mask leaves out the bits for the file type. A file newly made with ordinary default
    // permissions could be readable by others, so the save has to carry the old mode over.
    EXPECT_EQ (info.st_mode & 0777, 0600u);
    EXPECT_EQ (storedValue ("themeName"), "light");

    // Another user's file this process may write (root's, here) keeps its owner: a replacement
    // would take it from them.
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can give the file to another owner";
    ASSERT_EQ (::chown (path, quarlow::test::ForeignReadOnlyFile::nobody, quarlow::test::ForeignReadOnlyFile::nobody), 0);
    ASSERT_EQ (::chmod (path, 0664), 0);
    ASSERT_EQ (::stat (path, &info), 0);
    // Kept to show that this file is written in place. For the user's own file above the inode is
    // not compared, since that one may be replaced as long as its mode stays.
    const auto inode = info.st_ino;
    {
        SettingsStore store (settingsFile());
        store.setValue ("themeName", "ocean");
        ASSERT_TRUE (store.saveIfNeeded());
    }
    ASSERT_EQ (::stat (path, &info), 0);
    EXPECT_EQ (info.st_uid, quarlow::test::ForeignReadOnlyFile::nobody);
    EXPECT_EQ (info.st_mode & 0777, 0664u);
    EXPECT_EQ (info.st_ino, inode);
    EXPECT_EQ (storedValue ("themeName"), "ocean");
    EXPECT_EQ (storedValue ("fav_x"), "1");
}

// The one-pass reader of the written form must read exactly what the full parser reads, and leave
// every other document to it.
TEST (SettingsDocument, ThePlainReaderReadsWhatTheFullParserReadsOrLeavesItToIt)
{
    // The reference for the comparison: direct VALUE children of the root, in document order.
    // Elements with no name or an empty one are skipped, and a missing val reads as an empty
    // string, so the one-pass reader has to treat both in the same way.
    const auto fullRead = [] (const juce::String& text) {
        std::vector<std::pair<juce::String, juce::String>> read;
        if (auto root = quarlow::xml::parseXmlText (text))
            for (auto* element : root->getChildWithTagNameIterator ("VALUE"))
                if (element->getStringAttribute ("name").isNotEmpty())
                    read.emplace_back (element->getStringAttribute ("name"), element->getStringAttribute ("val"));
        return read;
    };
    struct Row
    {
        const char* text;
        bool plain; // read by the one-pass reader
    };
    // Being accepted does not mean being free of oddities: attributes may come in either order,
    // unknown ones are passed over, and &#233; and &#xe9; both stand for the same letter, as 14
    // times 16 plus 9 is 233. The second group holds documents that are broken, or that need rules
    // the one-pass reader does not apply, such as comments, child elements or a raw tab in a
    // value.
    const Row rows[] = {
        { "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<PROPERTIES>\r\n  <VALUE name=\"a\" val=\"1\"/>\r\n</PROPERTIES>\r\n", true },
        { "<PROPERTIES/>", true },
        { "\xef\xbb\xbf<PROPERTIES><VALUE name='q' val='it&apos;s &quot;x&quot; &amp; &lt;y&gt;'/></PROPERTIES>", true },
        { "<PROPERTIES><VALUE val=\"&#233;&#xe9;&#10;&#1;\" name=\"fav_/p/Caf\xc3\xa9.xml\"  /></PROPERTIES>", true },
        { "<PROPERTIES><VALUE name=\"\" val=\"x\"/><VALUE name=\"b\"/><VALUE name=\"c\" val=\"\" other=\"1\"/></PROPERTIES>", true },
        { "<PROPERTIES>\n\t<VALUE\n name = \"a\"\n val = \"2\" />\n</PROPERTIES>\n", true },
        { "<PROPERTIES><VALUE name=\"a\" val=\"1\"/><VALUE name=\"a\" val=\"2\"/></PROPERTIES>", true },
        // Left to the full parser.
        { "<PROPERTIES><!-- note --><VALUE name=\"a\" val=\"1\"/></PROPERTIES>", false },
        { "<PROPERTIES><VALUE name=\"audioSetup\"><DEVICESETUP deviceType=\"ALSA\"/></VALUE></PROPERTIES>", false },
        { "<PROPERTIES><VALUE name=\"a\" val=\"tab\there\"/></PROPERTIES>", false },
        { "<PROPERTIES><VALUE name=\"a\" val=\"&nbsp;\"/></PROPERTIES>", false },
        { "<PROPERTIES><VALUE name=\"a\" val=\"&#0;\"/></PROPERTIES>", false },
        { "<PROPERTIES><VALUE name=\"a\" name=\"b\" val=\"1\"/></PROPERTIES>", false },
        { "<PROPERTIES><VALUE name=\"a\"val=\"1\"/></PROPERTIES>", false },
        { "<PROPERTIES><VALUE name=\"a\" val=\"1\"/>", false },
        { "<PROPERTIES><VALUE name=\"a\" val=\"1\"/></PROPERTIES>junk", false },
        { "<OTHER><VALUE name=\"a\" val=\"1\"/></OTHER>", false },
        { "<!DOCTYPE x><PROPERTIES/>", false },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.text);
        // No result means that the document is left to the full parser, which is not the same as a
        // document without keys: <PROPERTIES/> must give a result that is empty.
        const auto plain = quarlow::ui::readPlainSettingsDocument (row.text, std::strlen (row.text));
        ASSERT_EQ (plain.has_value(), row.plain);
        if (! plain.has_value())
            continue;
        // Read by both: the same keys and values (a key written twice: the last one counts).
        quarlow::ui::SettingsValues expected;
        // Setting the pairs one by one lets a later one replace an earlier one. For the row that
        // writes "a" twice, first 1 and then 2, the expected set holds just 2.
        for (const auto& [key, value] : fullRead (juce::String::fromUTF8 (row.text)))
            expected.set (key, value);
        EXPECT_EQ (plain->entries(), expected.entries());
    }

    // Whatever the program writes, it reads back in one pass.
    quarlow::ui::SettingsValues written;
    // Brings together the characters that have a meaning in XML, a tab, a line feed and a control
    // character, which have to be written as references, and characters beyond ASCII. If the
    // writer put one of them out in a form the one-pass reader declines, the check for a result
    // below would fail.
    const juce::juce_wchar odd[] = { 'x', 0x01, 0x09, '\n', '&', '<', '"', '\'', 0xe9, 0xfffe, 0x1f600, 0 };
    written.set ("fav_/home/me/Caf" + juce::String::charToString (0xe9) + ".xml", "1");
    written.set ("themeJson", juce::String (juce::CharPointer_UTF32 (odd)));
    written.set ("empty", "");
    const auto bytes = quarlow::ui::settingsDocumentBytes (written);
    const auto read = quarlow::ui::readPlainSettingsDocument (static_cast<const char*> (bytes.getData()), bytes.getSize());
    ASSERT_TRUE (read.has_value());
    EXPECT_EQ (read->entries(), written.entries());
}

// Another process writing into the same file; run by SettingsFileTest below through this
// program itself, with the folder in QUARLOW_SETTINGS_CHILD_HOME.
TEST (SettingsFileChildProcess, WritesTheThemeName)
{
    // The variable carries the folder and is also the switch: in an ordinary run it is not set,
    // and the test skips itself instead of writing to whatever settings file is in force.
    const char* childHome = std::getenv ("QUARLOW_SETTINGS_CHILD_HOME");
    if (childHome == nullptr)
        GTEST_SKIP() << "runs only as the child of the sharing test";

    ScopedEnvironment env ("TESSIK_SETTINGS_HOME", childHome);
    auto store = openSettingsFile ("Quarlow", "settings");
    store->setValue ("themeName", "ocean");
    // A failure here makes the child program end with a non-zero exit code, which is how the
    // parent learns of it.
    ASSERT_TRUE (store->saveIfNeeded());
}

TEST_F (SettingsFileTest, WritersInOtherStoresAndProcessesKeepEachOthersKeys)
{
    // Both loaded before anyone wrote: each holds a stale view of the other's keys.
    auto thisProcess = openSettingsFile ("Quarlow", "settings");
    SettingsStore otherInstance (settingsFile());

    // From here on three writers take turns on one file: this store, the child process and
    // otherInstance. Each sets a key that the others do not touch, so a key missing at the end
    // points to the writer whose save dropped it.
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
        // The time is in milliseconds, so the child has one minute.
        ASSERT_TRUE (child.waitForProcessToFinish (60000));
        ASSERT_EQ (child.getExitCode(), 0u);
    }
    // The exit code alone would not do, because a skipped test also counts as success. Only the
    // value in the file shows that the child really wrote to this folder.
    ASSERT_EQ (storedValue ("themeName"), "ocean");

    // This store loaded before the two other writes and has not saved since. Its save must
    // therefore add displayScale to the file as it stands now, and not put back its own older
    // view, in which fav_x and themeName are missing.
    otherInstance.setValue ("displayScale", 1.25);
    ASSERT_TRUE (otherInstance.saveIfNeeded());

    EXPECT_EQ (storedValue ("fav_x"), "1");
    EXPECT_EQ (storedValue ("themeName"), "ocean");
    EXPECT_EQ (storedValue ("displayScale"), "1.25");

    // A save also brings the saving store up to date with what the others wrote.
    thisProcess->setValue ("showTooltips", false);
    ASSERT_TRUE (thisProcess->saveIfNeeded());
    // This store never set themeName or displayScale and did not find them when it loaded. They
    // can only have come in with the save just made, which read the file again before it wrote.
    EXPECT_EQ (thisProcess->getValue ("themeName"), "ocean");
    EXPECT_EQ (thisProcess->getDoubleValue ("displayScale"), 1.25);
    EXPECT_EQ (storedValue ("displayScale"), "1.25");
}
} // namespace
