// The editor opens whatever stands at the settings path, within a time limit, and leaves what the
// user owns there as it was: a pipe, a linked file, another user's read-only file, a damaged file.
#include "Deadline.h"
#include "EditorToasts.h"
#include "ForeignReadOnlyFile.h"
#include "ScopedEnvironment.h"
#include "SettingsWriteFailureCases.h"
#include "processor/CatalogueTestSupport.h"
#include "processor/QuarlowAudioProcessor.h"
#include "ui/Editor.h"
#include "ui/settings/SettingsFile.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
using quarlow::test::ScopedSettingsFolder;
using quarlow::test::toastsSaying;
using quarlow::ui::Editor;

constexpr auto openLimit = std::chrono::seconds (30);

// The raw bytes, with no text decoding, so comparisons also notice a changed line ending or
// invalid character. A file that does not exist gives an empty block.
juce::MemoryBlock bytesOf (const juce::File& file)
{
    juce::MemoryBlock bytes;
    file.loadFileAsData (bytes);
    return bytes;
}

// Uses lstat, so a symbolic link is described itself and not the file it points to. If the call
// fails the struct stays zeroed, and neither S_ISFIFO nor S_ISREG holds for its mode.
struct stat linkStatus (const juce::File& file)
{
    struct stat info {};
    ::lstat (file.getFullPathName().toRawUTF8(), &info);
    return info;
}

// Opens an editor on the settings as they stand, changes the page twice (each change saves) and
// closes it, all within the time limit.
void openChangePagesAndClose (std::function<void (Editor&)> whileOpen = {})
{
    // Declared first so that it is destroyed last: the editor and then the processor are torn down
    // while the limit still runs, which puts closing under it as well as opening.
    const quarlow::test::Deadline deadline (openLimit, "opening the editor, changing its page and closing it");
    QuarlowAudioProcessor processor;
    auto editor = std::make_unique<Editor> (processor);
    editor->showPage (quarlow::ui::pageEffects);
    editor->showPage (quarlow::ui::pagePattern);
    // Runs after both page changes, so the callback sees an editor that has already tried to save
    // twice.
    if (whileOpen)
        whileOpen (*editor);
}

TEST (EditorSettingsFile, APipeAtThePathNeitherHoldsTheEditorNorIsReplaced)
{
    ScopedSettingsFolder folder;
    ASSERT_TRUE (folder.getFolder().createDirectory());
    // Nothing ever opens the other end of this pipe, so a plain blocking open for reading would
    // wait for ever and run into the deadline.
    ASSERT_EQ (::mkfifo (folder.getFile().getFullPathName().toRawUTF8(), 0600), 0);

    catalogue_test::CapturedLog log;
    openChangePagesAndClose();
    // A save that wrote a new file and renamed it over the path would leave a regular file here.
    EXPECT_TRUE (S_ISFIFO (linkStatus (folder.getFile()).st_mode));
    // Two page changes and the opening itself give several occasions to log, yet only one line is
    // expected.
    EXPECT_EQ (log.lines.size(), 1) << log.lines.joinIntoString ("\n");
    // The pipe is the only entry: no temporary file or set-aside copy may be left beside it.
    EXPECT_EQ (folder.getFolder().getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1);
}

TEST (EditorSettingsFile, ALinkedFileStaysLinkedAndItsTargetTakesTheChanges)
{
    ScopedSettingsFolder folder;
    const auto target = folder.getFolder().getChildFile ("dotfiles/Quarlow.settings");
    ASSERT_TRUE (target.getParentDirectory().createDirectory());
    ASSERT_TRUE (target.replaceWithText ("<PROPERTIES><VALUE name=\"showTooltips\" val=\"0\"/><VALUE name=\"fav_x\" val=\"1\"/></PROPERTIES>"));
    // The link text is relative, so it resolves against the folder that holds the link, which is
    // where the target was made.
    ASSERT_EQ (::symlink ("dotfiles/Quarlow.settings", folder.getFile().getFullPathName().toRawUTF8()), 0);

    // Tooltips are off only in the target file, so this shows that the settings were read through
    // the link.
    openChangePagesAndClose ([] (Editor& editor) { EXPECT_FALSE (editor.areTooltipsEnabled()); });
    EXPECT_TRUE (folder.getFile().isSymbolicLink());
    EXPECT_EQ (folder.getFile().getLinkedTarget(), target);
    const auto text = target.loadFileAsString();
    // 2 is pagePattern, the last page openChangePagesAndClose shows. The fav_x entry, which the
    // test never touches, must survive the rewrite.
    EXPECT_TRUE (text.contains ("name=\"activePage\" val=\"2\"")) << text;
    EXPECT_TRUE (text.contains ("name=\"fav_x\" val=\"1\"")) << text;
}

TEST (EditorSettingsFile, AnotherUsersReadOnlyFileStaysAsItIs)
{
    ScopedSettingsFolder folder;
    folder.write ({ { "showTooltips", "0" }, { "themeName", "light" } });
    const auto before = bytesOf (folder.getFile());
    const auto original = linkStatus (folder.getFile());
    {
        // Lives only for this block, so the inode and content checks further down run after it has
        // been destroyed.
        const quarlow::test::ForeignReadOnlyFile readOnly (folder.getFile());
        if (! readOnly.ownedByAnother())
            std::cout << "[ NOTE ] not run as root: the read-only file stays this user's own\n";
        // Read after the guard is in place, since that may have changed the owner; the status
        // taken before it would be the wrong one to compare with.
        const auto ownerBefore = linkStatus (folder.getFile()).st_uid;
        openChangePagesAndClose ([] (Editor& editor) {
            EXPECT_FALSE (editor.areTooltipsEnabled()) << "read as usual";
            for (auto page : { quarlow::ui::pageMatrix, quarlow::ui::pageSound })
                editor.showPage (page);
            // In no window: the notice waits for an editor on screen (SettingsNoticeOnScreen).
            EXPECT_EQ (toastsSaying (editor, "Settings file is read-only: changes are not saved"), 0);
        });
        EXPECT_EQ (linkStatus (folder.getFile()).st_uid, ownerBefore);
    }
    const auto after = linkStatus (folder.getFile());
    EXPECT_TRUE (S_ISREG (after.st_mode));
    // The same bytes in a new file would pass a content check, but writing a temporary file and
    // renaming it over this one would change the inode number.
    EXPECT_EQ (after.st_ino, original.st_ino) << "replaced by another file";
    EXPECT_TRUE (bytesOf (folder.getFile()) == before);
}

// However the file cannot be written, its choices hold for the rest of the process: a second
// editor opened meanwhile starts with them, and so does one opened after every editor was closed
// (a plug-in's window closed and opened again in its host). They reach the file with the first
// save that can be made, and the failure is logged once. No editor here is on screen, so none
// tells it: SettingsNoticeOnScreen shows who does.
TEST (EditorSettingsFile, AFailedWriteKeepsTheChoicesUntilTheyLandAndIsLoggedOnce)
{
    ScopedSettingsFolder folder;
    // The helper runs this body for each kind of failure, passing the folder the settings file
    // belongs in and a function that makes writing possible again.
    quarlow::test::forEachSettingsWriteFailure (folder.getFolder(), [] (const quarlow::test::SettingsWriteFailureCase& c,
                                                                        const juce::File& home, const std::function<void()>& mend)
    {
        // A fresh log for each case, made outside both blocks so that the count at the end covers
        // all three editors.
        catalogue_test::CapturedLog log;
        {
            const quarlow::test::Deadline deadline (openLimit, std::string ("two editors while ") + c.what);
            QuarlowAudioProcessor processor, otherProcessor;
            auto editor = std::make_unique<Editor> (processor);
            editor->setTooltipsEnabled (false);
            editor->setDisplayScale (1.25f);
            for (auto page : { quarlow::ui::pageEffects, quarlow::ui::pagePattern, quarlow::ui::pageMatrix })
                editor->showPage (page);
            EXPECT_EQ (toastsSaying (*editor, c.notice), 0);

            // Opened on its own processor while the first editor is still open, so the tooltip
            // choice can come neither from the file nor from a shared processor.
            auto other = std::make_unique<Editor> (otherProcessor);
            EXPECT_FALSE (other->areTooltipsEnabled());
            EXPECT_EQ (toastsSaying (*other, c.notice), 0);
        }
        {
            // Both earlier editors and their processors are gone by now, so what this editor
            // starts with must have been kept outside them.
            const quarlow::test::Deadline deadline (openLimit, std::string ("an editor opened after the others closed while ") + c.what);
            QuarlowAudioProcessor processor;
            Editor editor (processor);
            EXPECT_FALSE (editor.areTooltipsEnabled());
            EXPECT_FLOAT_EQ (editor.getDisplayScale(), 1.25f);
            editor.showPage (quarlow::ui::pageSound);
            EXPECT_EQ (toastsSaying (editor, c.notice), 0) << "not on screen";

            // Must come before the page change: that change is what triggers the save which can
            // now succeed.
            mend();
            editor.showPage (quarlow::ui::pageEffects);
        }
        const quarlow::ui::SettingsStore written (home.getChildFile ("Quarlow.settings"));
        // The tooltip and scale choices were made by the first editor, closed long before this
        // save, so one save must carry everything still pending. 3 is pageEffects, the last page
        // shown. The fallback "<absent>" tells a missing key from an empty value.
        for (auto [key, value] : { std::pair<const char*, const char*> { "showTooltips", "0" }, { "displayScale", "1.25" }, { "activePage", "3" } })
            EXPECT_EQ (written.getValue (key, "<absent>"), value) << key;
        // Counts only lines with this phrase, so other log output does not disturb the check.
        int logged = 0;
        for (const auto& line : log.lines)
            logged += line.contains ("could not be written") ? 1 : 0;
        EXPECT_EQ (logged, 1) << log.lines.joinIntoString ("\n");
    });
}

TEST (EditorSettingsFile, ADamagedFileCostsNoOtherSettingAndIsKeptBesideIt)
{
    ScopedSettingsFolder folder;
    ASSERT_TRUE (folder.getFolder().createDirectory());
    // Seven preferences, one value holding a byte of another encoding.
    const char damaged[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<PROPERTIES>\r\n"
                           "  <VALUE name=\"displayScale\" val=\"1.25\"/>\r\n"
                           "  <VALUE name=\"showTooltips\" val=\"0\"/>\r\n"
                           "  <VALUE name=\"themeName\" val=\"light\"/>\r\n"
                           "  <VALUE name=\"appearanceMode\" val=\"light\"/>\r\n"
                           "  <VALUE name=\"suppressUnsavedChangesWarning\" val=\"1\"/>\r\n"
                           "  <VALUE name=\"fav_/home/me/Bass.xml\" val=\"1\"/>\r\n"
                           "  <VALUE name=\"lastStateFile\" val=\"/home/me/Caf\xe9.state\"/>\r\n"
                           "</PROPERTIES>\r\n";
    // Written as raw bytes, because going through a string could alter the invalid byte. The - 1
    // leaves out the literal's terminating zero.
    ASSERT_TRUE (folder.getFile().replaceWithData (damaged, sizeof (damaged) - 1));

    openChangePagesAndClose ([] (Editor& editor) {
        EXPECT_FLOAT_EQ (editor.getDisplayScale(), 1.25f);
        EXPECT_FALSE (editor.areTooltipsEnabled());
    });

    // The copy set aside must match byte for byte, including the invalid byte and the line
    // endings.
    const auto kept = bytesOf (folder.getFolder().getChildFile ("Quarlow.settings.damaged"));
    EXPECT_TRUE (kept == juce::MemoryBlock (damaged, sizeof (damaged) - 1));
    // The six intact settings keep their values, and activePage joins them from the page changes,
    // so the repaired file also takes new saves.
    for (const auto& [key, value] : { std::pair<const char*, const char*> { "displayScale", "1.25" }, { "showTooltips", "0" },
                                      { "themeName", "light" }, { "appearanceMode", "light" },
                                      { "suppressUnsavedChangesWarning", "1" }, { "fav_/home/me/Bass.xml", "1" },
                                      { "activePage", "2" } })
        EXPECT_EQ (folder.read (key), value) << key;
    // The lone byte e9 is not valid UTF-8 before a full stop, so it reads back as U+FFFD, encoded
    // ef bf bd, while the rest of the path stays. CharPointer_UTF8 is needed because a plain char
    // literal is taken as ASCII.
    EXPECT_EQ (folder.read ("lastStateFile"), juce::String (juce::CharPointer_UTF8 ("/home/me/Caf\xef\xbf\xbd.state")));
}
} // namespace
