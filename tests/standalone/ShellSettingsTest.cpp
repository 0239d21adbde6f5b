// The standalone shell's settings: kept in the program's one settings file through the shared
// store, the file of earlier versions moved into it once, and a damaged stored sound set aside.
#include "standalone/OldShellSettings.h"
#include "standalone/ShellSettings.h"
#include "standalone/StoredSoundCheck.h"
#include "support/CapturedLog.h"
#include "ui/Deadline.h"
#include "ui/ScopedEnvironment.h"

#include <gtest/gtest.h>

#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
using quarlow::standalone::moveOldShellSettings;
using quarlow::standalone::OldSettingsMove;
using quarlow::standalone::ShellSettings;
using quarlow::test::ScopedEnvironment;
using quarlow::ui::SettingsStore;

class ShellSettingsTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE (folder.createDirectory()); }
    void TearDown() override { folder.deleteRecursively(); }

    // What a file holds for a key, or "<absent>".
    static juce::String stored (const juce::File& file, const juce::String& key)
    {
        SettingsStore reread (file);
        return reread.getValue (key, "<absent>");
    }

    // The file the framework's shell of earlier versions wrote, as it wrote it: the device
    // set-up as a child element.
    static void writeAsTheFrameworkDid (const juce::File& file, const juce::StringPairArray& values, const juce::XmlElement* audioSetup)
    {
        juce::PropertiesFile::Options options;
        options.applicationName = "Quarlow";
        options.filenameSuffix = ".settings";
        juce::PropertiesFile properties (file, options);
        for (const auto& key : values.getAllKeys())
            properties.setValue (key, values[key]);
        if (audioSetup != nullptr)
            properties.setValue ("audioSetup", audioSetup);
        ASSERT_TRUE (properties.save());
    }

    static bool isA (const juce::File& path, mode_t kind)
    {
        struct stat info {};
        return ::lstat (path.getFullPathName().toRawUTF8(), &info) == 0 && (info.st_mode & S_IFMT) == kind;
    }

    const juce::File folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                                  .getChildFile ("shell-settings-" + juce::String::toHexString (juce::Random::getSystemRandom().nextInt64()));
    const juce::File settingsHome = folder.getChildFile ("settings");
    const juce::File settingsFile = settingsHome.getChildFile ("Quarlow.settings");
    const ScopedEnvironment home { "TESSIK_SETTINGS_HOME", settingsHome.getFullPathName() };
};

// The shell writes its whole copy of its file at quit: in a file of its own beside the editor's
// that rolled back nothing, but in the shared file it would put back the editor's and browser's
// keys as they were at start. Through the shared store it changes only its own keys.
TEST_F (ShellSettingsTest, TheShellChangesOnlyItsOwnKeysAndTheEditorsLaterChangesSurvive)
{
    ASSERT_TRUE (settingsHome.createDirectory());
    juce::XmlElement devices ("DEVICESETUP");
    devices.setAttribute ("deviceType", "ALSA");
    devices.setAttribute ("audioOutputDeviceName", "USB \"Audio\" <2>");
    {
        SettingsStore first (settingsFile);
        for (const auto& [key, value] : { std::pair { "themeName", "dark" }, { "fav_acid.xml", "1" }, { "windowX", "10" },
                                         { "lastStateFile", "/music/old.state" } })
            first.setValue (key, value);
        ASSERT_TRUE (first.saveIfNeeded());
    }

    {
        auto store = quarlow::ui::openSettingsFile ("Quarlow", "settings");
        ShellSettings shell (store);
        EXPECT_EQ (shell.getIntValue ("windowX"), 10);
        EXPECT_EQ (shell.getValue ("lastStateFile"), "/music/old.state");
        EXPECT_FALSE (shell.containsKey ("themeName")) << "the editor's keys are not the shell's";

        // The editor and the browser, after the shell started.
        store->setValue ("themeName", "light");
        store->setValue ("fav_acid.xml", false);
        ASSERT_TRUE (store->saveIfNeeded());

        shell.setValue ("windowX", 20);
        shell.setValue ("audioSetup", &devices);
        shell.removeValue ("lastStateFile");
        shell.setValue ("filterState", "4.CAAAAA");
        EXPECT_TRUE (shell.save());
    }

    EXPECT_EQ (stored (settingsFile, "themeName"), "light");
    EXPECT_EQ (stored (settingsFile, "fav_acid.xml"), "0");
    EXPECT_EQ (stored (settingsFile, "windowX"), "20");
    EXPECT_EQ (stored (settingsFile, "lastStateFile"), "<absent>");
    EXPECT_EQ (stored (settingsFile, "filterState"), "4.CAAAAA");

    // The next start gives the shell its device set-up back as it stored it.
    ShellSettings next (quarlow::ui::openSettingsFile ("Quarlow", "settings"));
    const auto read = next.getXmlValue ("audioSetup");
    ASSERT_NE (read, nullptr);
    EXPECT_TRUE (read->isEquivalentTo (&devices, false));
}

// Two standalone programs at once, each with its own store on the one file: a shell key one of
// them changed is not rolled back, nor taken out, by the other's later saves of other keys, once
// the other has read the file again (its first save after the change).
TEST_F (ShellSettingsTest, AShellKeyAnotherProgramChangedSurvivesThisProgramsLaterSaves)
{
    for (const bool heldAtStart : { true, false })
    {
        SCOPED_TRACE (heldAtStart ? "the key held at start" : "the key absent at start");
        settingsHome.deleteRecursively();
        {
            SettingsStore first (settingsFile);
            first.setValue ("filterState", "4.CAAAAA");
            if (heldAtStart)
                first.setValue ("lastStateFile", "/music/first.state");
            ASSERT_TRUE (first.saveIfNeeded());
        }

        ShellSettings one (std::make_shared<SettingsStore> (settingsFile));
        ShellSettings other (std::make_shared<SettingsStore> (settingsFile));

        other.setValue ("lastStateFile", "/music/other.state"); // "Save current state..."
        ASSERT_TRUE (other.save());

        one.removeValue ("filterState"); // "Reset to default state"
        ASSERT_TRUE (one.save());
        one.setValue ("filterState", "4.DAAAAA"); // the sound stored at quit
        one.setValue ("windowX", 40);
        ASSERT_TRUE (one.save());

        EXPECT_EQ (stored (settingsFile, "lastStateFile"), "/music/other.state");
        EXPECT_EQ (stored (settingsFile, "filterState"), "4.DAAAAA");
        EXPECT_EQ (stored (settingsFile, "windowX"), "40");
    }
}

TEST_F (ShellSettingsTest, TheOldFileIsMovedInOnceOrLeftAsItIs)
{
    juce::XmlElement devices ("DEVICESETUP");
    devices.setAttribute ("deviceType", "JACK");
    juce::StringPairArray oldKeys;
    oldKeys.set ("windowX", "300");
    oldKeys.set ("filterState", "4.CAAAAA");
    oldKeys.set ("themeName", "ocean"); // no key of the shell's: never stands over the editor's

    const auto oldFolder = folder.getChildFile ("config");
    const auto oldFile = oldFolder.getChildFile ("Quarlow.settings");
    const auto dotfile = folder.getChildFile ("dotfiles/Quarlow.settings");
    const char* const cutShort = "<?xml version=\"1.0\"?>\n<PROPERTIES>\n  <VALUE name=\"windowX\" val=\"300\"/>\n  <VALUE name=\"filterSta";

    struct Row
    {
        const char* what;
        std::function<void()> make;
        OldSettingsMove expected;
        bool keysMoved;
        std::function<bool()> oldPathAfterwards;
    };
    const Row rows[] = {
        { "none there", [] {}, OldSettingsMove::none, false, [&] { return ! isA (oldFile, S_IFREG); } },
        { "a file the framework wrote", [&] { writeAsTheFrameworkDid (oldFile, oldKeys, &devices); }, OldSettingsMove::moved, true,
          [&] { return ! oldFile.exists() && ! oldFile.isSymbolicLink(); } },
        { "a link to the user's own file",
          [&]
          {
              ASSERT_TRUE (dotfile.getParentDirectory().createDirectory());
              writeAsTheFrameworkDid (dotfile, oldKeys, &devices);
              ASSERT_EQ (::symlink (dotfile.getFullPathName().toRawUTF8(), oldFile.getFullPathName().toRawUTF8()), 0);
          },
          OldSettingsMove::moved, true, [&] { return ! oldFile.isSymbolicLink() && dotfile.existsAsFile(); } },
        { "a damaged file",
          [&] { ASSERT_TRUE (oldFile.replaceWithText (cutShort, false, false, "\n")); }, OldSettingsMove::keptAside, true,
          [&] { return ! oldFile.exists() && oldFile.getSiblingFile ("Quarlow.settings.damaged").loadFileAsString() == cutShort; } },
        // An open of a pipe waits for a writer: the program would never start.
        { "a named pipe", [&] { ASSERT_EQ (::mkfifo (oldFile.getFullPathName().toRawUTF8(), 0600), 0); }, OldSettingsMove::leftAlone, false,
          [&] { return isA (oldFile, S_IFIFO); } },
        { "a link to a device", [&] { ASSERT_EQ (::symlink ("/dev/zero", oldFile.getFullPathName().toRawUTF8()), 0); },
          OldSettingsMove::leftAlone, false, [&] { return isA (oldFile, S_IFLNK); } },
        { "a folder", [&] { ASSERT_TRUE (oldFile.createDirectory()); }, OldSettingsMove::leftAlone, false,
          [&] { return isA (oldFile, S_IFDIR); } },
        // The settings file reached by the old name: taking that name away took the only copy.
        { "the settings file linked to the old one",
          [&]
          {
              writeAsTheFrameworkDid (oldFile, oldKeys, &devices);
              ASSERT_TRUE (settingsHome.createDirectory());
              ASSERT_EQ (::symlink (oldFile.getFullPathName().toRawUTF8(), settingsFile.getFullPathName().toRawUTF8()), 0);
          },
          OldSettingsMove::isTheSettingsFile, false, [&] { return isA (oldFile, S_IFREG) && isA (settingsFile, S_IFLNK); } },
        { "the settings folder linked to the old one",
          [&]
          {
              writeAsTheFrameworkDid (oldFile, oldKeys, &devices);
              ASSERT_EQ (::symlink (oldFolder.getFullPathName().toRawUTF8(), settingsHome.getFullPathName().toRawUTF8()), 0);
          },
          OldSettingsMove::isTheSettingsFile, false, [&] { return isA (oldFile, S_IFREG); } },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.what);
        oldFolder.deleteRecursively();
        folder.getChildFile ("dotfiles").deleteRecursively();
        settingsHome.deleteRecursively();
        ASSERT_TRUE (oldFolder.createDirectory());
        row.make();
        {
            SettingsStore editorWrites (settingsFile);
            editorWrites.setValue ("themeName", "light");
            ASSERT_TRUE (editorWrites.saveIfNeeded());
        }

        {
            const quarlow::test::Deadline deadline (std::chrono::seconds (30), std::string ("moving ") + row.what);
            quarlow::test::CapturedLog log;
            SettingsStore store (settingsFile);
            EXPECT_EQ (moveOldShellSettings (oldFile, store), row.expected);
            const bool nothingToMove = row.expected == OldSettingsMove::none || row.expected == OldSettingsMove::isTheSettingsFile;
            EXPECT_EQ (log.lines.isEmpty(), nothingToMove) << log.lines.joinIntoString ("\n");
        }

        EXPECT_TRUE (row.oldPathAfterwards());
        EXPECT_EQ (stored (settingsFile, "themeName"), "light");
        EXPECT_EQ (stored (settingsFile, "windowX"), row.keysMoved || row.expected == OldSettingsMove::isTheSettingsFile ? "300" : "<absent>");
        if (row.expected == OldSettingsMove::moved || row.expected == OldSettingsMove::isTheSettingsFile)
        {
            EXPECT_EQ (stored (settingsFile, "filterState"), "4.CAAAAA");
            ShellSettings shell (std::make_shared<SettingsStore> (settingsFile));
            const auto read = shell.getXmlValue ("audioSetup");
            ASSERT_NE (read, nullptr);
            EXPECT_TRUE (read->isEquivalentTo (&devices, false));
        }
        if (row.expected == OldSettingsMove::moved && row.what == std::string ("a link to the user's own file"))
        {
            EXPECT_EQ (stored (dotfile, "windowX"), "300") << "the linked file itself is the user's and stays";
        }
    }
}

// The old file back after the move (an earlier version run again, a backup restored): the device
// set-up and everything else the user has now stay, and the stray file is neither taken nor removed.
TEST_F (ShellSettingsTest, TheOldFileBackAfterTheMoveChangesNoCurrentSettingAndStays)
{
    const auto userHome = folder.getChildFile ("home");
    const ScopedEnvironment homeFolder ("HOME", userHome.getFullPathName());
    const ScopedEnvironment defaultSettingsHome ("TESSIK_SETTINGS_HOME");
    const auto oldFile = quarlow::standalone::oldShellSettingsFile();
    const auto newFile = userHome.getChildFile (".config/Quarlow/Quarlow.settings");
    ASSERT_TRUE (oldFile.getParentDirectory().createDirectory());

    juce::XmlElement oldDevices ("DEVICESETUP");
    oldDevices.setAttribute ("deviceType", "JACK");
    juce::XmlElement currentDevices ("DEVICESETUP");
    currentDevices.setAttribute ("deviceType", "ALSA");
    juce::StringPairArray oldKeys;
    oldKeys.set ("windowX", "300");
    writeAsTheFrameworkDid (oldFile, oldKeys, &oldDevices);
    {
        const auto firstStart = quarlow::standalone::openShellSettings();
        EXPECT_EQ (firstStart->getIntValue ("windowX"), 300) << "the first move takes the old keys";
        firstStart->setValue ("audioSetup", &currentDevices);
        firstStart->setValue ("windowX", 40);
    }
    ASSERT_FALSE (oldFile.exists());
    const auto current = newFile.loadFileAsString();

    oldKeys.set ("lastStateFile", "/home/me/old.state"); // a key the settings file lacks: not taken either
    oldKeys.set ("themeName", "ocean");
    writeAsTheFrameworkDid (oldFile, oldKeys, &oldDevices);
    const auto stray = oldFile.loadFileAsString();
    {
        quarlow::test::CapturedLog log;
        const auto laterStart = quarlow::standalone::openShellSettings();
        EXPECT_EQ (laterStart->getIntValue ("windowX"), 40);
        const auto devices = laterStart->getXmlValue ("audioSetup");
        ASSERT_NE (devices, nullptr);
        EXPECT_TRUE (devices->isEquivalentTo (&currentDevices, false));
        EXPECT_FALSE (laterStart->containsKey ("lastStateFile"));
        EXPECT_EQ (laterStart->getStore().getValue ("themeName", "<absent>"), "<absent>");
        ASSERT_EQ (log.lines.size(), 1) << log.lines.joinIntoString ("\n");
        EXPECT_TRUE (log.lines[0].contains (oldFile.getFullPathName())) << log.lines[0];
        EXPECT_TRUE (log.lines[0].contains ("left as it is")) << log.lines[0];
    }
    EXPECT_EQ (newFile.loadFileAsString(), current);
    EXPECT_EQ (oldFile.loadFileAsString(), stray);
}

// The program's settings file cannot take the keys (a pipe stands there): the old file stays for
// a later start, and its keys serve this one.
TEST_F (ShellSettingsTest, TheOldFileStaysWhenTheSettingsFileCannotTakeItsKeys)
{
    const auto oldFile = folder.getChildFile ("config/Quarlow.settings");
    ASSERT_TRUE (oldFile.getParentDirectory().createDirectory());
    juce::StringPairArray oldKeys;
    oldKeys.set ("windowX", "300");
    writeAsTheFrameworkDid (oldFile, oldKeys, nullptr);
    ASSERT_TRUE (settingsHome.createDirectory());
    ASSERT_EQ (::mkfifo (settingsFile.getFullPathName().toRawUTF8(), 0600), 0);

    const quarlow::test::Deadline deadline (std::chrono::seconds (30), "moving into a pipe");
    quarlow::test::CapturedLog log;
    SettingsStore store (settingsFile);
    EXPECT_EQ (moveOldShellSettings (oldFile, store), OldSettingsMove::leftAlone);
    EXPECT_EQ (store.getValue ("windowX"), "300");
    EXPECT_TRUE (oldFile.existsAsFile());
    EXPECT_TRUE (isA (settingsFile, S_IFIFO));
}

// The old file lies in the user's default configuration folder; a settings home of the user's
// choosing (a test run's, a second set-up) does not take it away from the default one.
TEST_F (ShellSettingsTest, TheOldFileIsTakenOnlyIntoTheDefaultSettingsHome)
{
    for (const bool settingsHomeChosen : { false, true })
    {
        SCOPED_TRACE (settingsHomeChosen ? "a settings home chosen" : "the default settings home");
        const auto userHome = folder.getChildFile (settingsHomeChosen ? "home-chosen" : "home-default");
        const ScopedEnvironment homeFolder ("HOME", userHome.getFullPathName());
        const auto settingsHomeFolder = settingsHomeChosen ? std::make_unique<ScopedEnvironment> ("TESSIK_SETTINGS_HOME", settingsHome.getFullPathName())
                                                           : std::make_unique<ScopedEnvironment> ("TESSIK_SETTINGS_HOME");
        const auto oldFile = userHome.getChildFile (".config/Quarlow.settings");
        ASSERT_EQ (quarlow::standalone::oldShellSettingsFile(), oldFile);
        ASSERT_TRUE (oldFile.getParentDirectory().createDirectory());
        juce::StringPairArray oldKeys;
        oldKeys.set ("windowX", "300");
        writeAsTheFrameworkDid (oldFile, oldKeys, nullptr);

        const auto newFile = settingsHomeChosen ? settingsFile : userHome.getChildFile (".config/Quarlow/Quarlow.settings");
        {
            const auto shell = quarlow::standalone::openShellSettings();
            EXPECT_EQ (shell->getStore().getFile(), newFile);
            EXPECT_EQ (shell->getIntValue ("windowX", -1), settingsHomeChosen ? -1 : 300);
        }
        EXPECT_EQ (oldFile.existsAsFile(), settingsHomeChosen);
        EXPECT_EQ (stored (newFile, "windowX"), settingsHomeChosen ? "<absent>" : "300");
    }
}

TEST_F (ShellSettingsTest, ADamagedStoredSoundIsSetAsideWithTheFileKeptAndEveryOtherKey)
{
    struct Row
    {
        const char* storedSound;
        bool safe;
    };
    const Row rows[] = {
        { "4.CAAAAA", true },          // four bytes in six characters
        { "", true },                  // nothing stored
        { "no dot at all", true },     // the framework's reader ignores it
        { "5.CAAAAA", false },         // more bytes than the characters hold
        { "999999999999.AAAA", false },
        { "-5.AAAA", false },
        { "4000000000.AAAA", false },  // beyond an int
        { "1234567890123.A", false },  // a count longer than any real one
        { ".AAAA", false },
        { "4x.CAAAAA", false },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.storedSound);
        EXPECT_EQ (quarlow::standalone::isSafeToDecode (row.storedSound), row.safe);

        settingsHome.deleteRecursively();
        {
            SettingsStore first (settingsFile);
            first.setValue ("lastStateFile", "/music/bass.state");
            first.setValue ("filterState", row.storedSound);
            ASSERT_TRUE (first.saveIfNeeded());
        }
        const auto before = settingsFile.loadFileAsString();

        quarlow::test::CapturedLog log;
        SettingsStore store (settingsFile);
        EXPECT_EQ (quarlow::standalone::setAsideDamagedStoredSound (store), ! row.safe);
        EXPECT_EQ (ShellSettings (std::make_shared<SettingsStore> (settingsFile)).containsKey ("filterState"), row.safe)
            << "the shell never meets a damaged sound";
        EXPECT_EQ (stored (settingsFile, "lastStateFile"), "/music/bass.state");
        const auto keptCopy = settingsHome.getChildFile ("Quarlow.settings.damaged");
        EXPECT_EQ (keptCopy.existsAsFile(), ! row.safe);
        if (! row.safe)
        {
            EXPECT_EQ (keptCopy.loadFileAsString(), before);
        }
    }
}
} // namespace
