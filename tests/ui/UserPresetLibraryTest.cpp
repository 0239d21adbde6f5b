// The user preset list scanned in slices: the same list as a whole scan, the old list kept until
// the end, how far a scan has come, and files that change while it runs or after it.
#include "GlyphCoverage.h"
#include "PresetBrowserTestSupport.h"
#include "support/MessagePump.h"
#include "tessik/type/Typefaces.h"
#include "ui/TypeFaces.h"
#include "ui/views/PresetFolderListing.h"
#include "ui/views/UserPresetFileCache.h"
#include "ui/views/UserPresetLibrary.h"

#include <gtest/gtest.h>

using namespace quarlow::ui::views;
using quarlow::test::TemporaryFolder;

namespace
{
// What a list shows of each entry, in its order.
std::vector<juce::String> shownList (const UserPresetLibrary& library)
{
    std::vector<juce::String> shown;
    for (size_t i = 0; i < library.entries().size(); ++i)
    {
        const auto& entry = library.entries()[i];
        shown.push_back (entry.displayName + "|" + entry.xml + "|" + (entry.available ? "available" : "unavailable") + "|"
                         + library.recordAt (i).haystack);
    }
    return shown;
}

// Runs a begun scan to its end a slice at a time, the smallest slices there are; returns the
// number of slices.
int finishInSmallestSlices (UserPresetLibrary& library)
{
    int slices = 1;
    while (! library.continueScan (0.0))
        ++slices;
    return slices;
}

juce::int64 filesReadSoFar() { return UserPresetFileCache::shared().filesReadSoFar(); }
} // namespace

TEST (UserPresetLibrary, ASlicedScanListsWhatAWholeScanListsAndShowsTheOldListUntilItEnds)
{
    TemporaryFolder folder;
    for (int i = 0; i < 20; ++i)
        folder.writePreset ("f" + juce::String ((i * 7) % 20) + ".xml", "displayName=\"Bass " + juce::String (i) + "\" tags=\"dark\"");
    folder.writePreset ("same a.xml", "displayName=\"Same\"");
    folder.writePreset ("same b.xml", "displayName=\"Same\"");
    folder.child ("broken.xml").replaceWithText ("not a sound");
    folder.child (juce::String::fromUTF8 ("caf\xc3\xa9.XML")).replaceWithText ("<PARAMS displayName=\"Caf\"/>");
    constexpr int fileCount = 24;

    UserPresetLibrary sliced (folder.get());
    sliced.rescan();
    const auto before = shownList (sliced);
    ASSERT_EQ (before.size(), (size_t) fileCount);
    EXPECT_EQ (sliced.unavailableFileCount(), 1);

    // One more file, and one gone: the old list stands while the new scan runs.
    folder.writePreset ("new.xml", "displayName=\"Bass 100\"");
    ASSERT_TRUE (folder.child ("f3.xml").deleteFile());
    sliced.beginScan();
    EXPECT_TRUE (sliced.isScanning());
    EXPECT_EQ (sliced.scanProgress().taken, 0u);
    EXPECT_EQ (sliced.scanProgress().listed, (size_t) fileCount);
    EXPECT_FALSE (sliced.continueScan (0.0));
    EXPECT_EQ (sliced.scanProgress().taken, UserPresetLibrary::minimumFilesPerSlice);
    EXPECT_EQ (sliced.scanProgress().percent(), 33);
    EXPECT_EQ (shownList (sliced), before);
    EXPECT_EQ (finishInSmallestSlices (sliced), 2); // 8 files a slice at the least: 24 in three
    EXPECT_FALSE (sliced.isScanning());
    EXPECT_EQ (sliced.scanProgress().listed, 0u);

    UserPresetLibrary whole (folder.get());
    EXPECT_FALSE (whole.hasScanned());
    whole.rescan();
    EXPECT_TRUE (whole.hasScanned());
    EXPECT_EQ (shownList (sliced), shownList (whole));
    EXPECT_EQ (sliced.unavailableFileCount(), whole.unavailableFileCount());
    ASSERT_EQ (whole.entries().size(), (size_t) fileCount);
    EXPECT_EQ (whole.entries().front().displayName, "Bass 0");
    EXPECT_EQ (whole.entries()[19].displayName, "Bass 100"); // natural order: after 19 (9 is gone)
    EXPECT_EQ (whole.entries().back().displayName, "Same");
}

// A file written, rewritten or removed while a scan runs shows as a scan begun at the same moment
// as this one shows it; the next scan shows every change, reading only the files that changed.
TEST (UserPresetLibrary, FilesChangedDuringOrAfterASlicedScanShowAsAScanOfThatMomentShowsThem)
{
    TemporaryFolder folder;
    for (int i = 0; i < 24; ++i)
        folder.writePreset ("f" + juce::String (i) + ".xml", "displayName=\"Lead " + juce::String (i) + "\"");
    const auto listing = listPresetFiles (folder.get()); // the order the scan takes them in
    const auto taken = *listing.front().file;
    const auto untaken = *listing.back().file;

    UserPresetLibrary library (folder.get());
    library.beginScan();
    ASSERT_FALSE (library.continueScan (0.0));
    TemporaryFolder::writePresetIn (folder.get(), taken.getFileName(), "displayName=\"Renamed\"");
    ASSERT_TRUE (untaken.deleteFile());
    folder.writePreset ("added.xml", "displayName=\"Added\"");
    finishInSmallestSlices (library);

    const auto names = [&library]
    {
        juce::StringArray shown;
        for (const auto& entry : library.entries())
            shown.add (entry.displayName);
        return shown;
    };
    EXPECT_EQ (names().size(), 23);
    EXPECT_FALSE (names().contains (untaken.getFileNameWithoutExtension().replace ("f", "Lead ")));
    EXPECT_FALSE (names().contains ("Added"));  // written after the folder was listed
    EXPECT_FALSE (names().contains ("Renamed")); // read before it was rewritten
    for (const auto& entry : library.entries())
        EXPECT_TRUE (entry.available) << entry.displayName;

    library.rescan();
    EXPECT_EQ (names().size(), 24);
    EXPECT_TRUE (names().contains ("Added"));
    EXPECT_TRUE (names().contains ("Renamed"));
    EXPECT_EQ (library.filesReadByLastScan(), 2);

    // A scan begun again while one runs starts from a new listing and reads nothing twice.
    const auto readBefore = filesReadSoFar();
    folder.writePreset ("late.xml", "displayName=\"Late\"");
    library.beginScan();
    ASSERT_FALSE (library.continueScan (0.0));
    ASSERT_TRUE (folder.child ("added.xml").deleteFile());
    library.beginScan();
    finishInSmallestSlices (library);
    EXPECT_TRUE (names().contains ("Late"));
    EXPECT_FALSE (names().contains ("Added"));
    EXPECT_EQ (names().size(), 24);
    EXPECT_EQ (filesReadSoFar() - readBefore, 1);
}

// The process keeps one read of each file for every library (each editor's header and browser,
// every plug-in instance): a second library reads nothing, and a rewrite of the same size in the
// same millisecond is still read again.
TEST (UserPresetLibrary, EveryLibraryOfTheProcessSharesOneReadOfEachUnchangedFile)
{
    TemporaryFolder folder;
    for (int i = 0; i < 10; ++i)
        folder.writePreset ("f" + juce::String (i) + ".xml", "displayName=\"Pad " + juce::String (i) + "\"");
    UserPresetLibrary first (folder.get());
    first.rescan();
    EXPECT_EQ (first.filesReadByLastScan(), 10);

    UserPresetLibrary second (folder.get());
    second.rescan();
    EXPECT_EQ (second.filesReadByLastScan(), 0);
    EXPECT_EQ (shownList (second), shownList (first));

    const auto file = folder.child ("f4.xml");
    const auto modified = file.getLastModificationTime();
    TemporaryFolder::writePresetIn (folder.get(), "f4.xml", "displayName=\"Pad X\""); // as long as "Pad 4"
    file.setLastModificationTime (modified);
    second.rescan();
    EXPECT_EQ (second.filesReadByLastScan(), 1);
    EXPECT_EQ (second.entries().back().displayName, "Pad X");
}

// What tells the header that the list it steps through may be out of date without listing the
// folder again: a file added, removed or renamed changes the folder's stamp; until a scan has
// finished there is no list, which counts as changed too. A scan begun in the same tick of the
// system's clock as the last change cannot tell the next one apart: the one after it can.
TEST (UserPresetLibrary, AFolderChangedSinceTheLastScanIsToldByItsStamp)
{
    TemporaryFolder folder;
    folder.writePreset ("a.xml", "displayName=\"A\"");
    UserPresetLibrary library (folder.get());
    EXPECT_TRUE (library.folderChangedSinceScan());
    library.beginScan();
    EXPECT_TRUE (library.folderChangedSinceScan()); // begun, not finished
    library.continueScan (0.0);
    const auto rescanUntilCurrent = [&library]
    {
        return quarlow::test::pumpMessagesUntil ([&library]
        {
            if (! library.folderChangedSinceScan())
                return true;
            library.rescan();
            return false;
        });
    };
    ASSERT_TRUE (rescanUntilCurrent());

    struct Change
    {
        const char* what;
        std::function<void()> make;
    };
    const Change changes[] = {
        { "a file added", [&] { folder.writePreset ("b.xml", "displayName=\"B\""); } },
        { "a file removed", [&] { ASSERT_TRUE (folder.child ("b.xml").deleteFile()); } },
        { "a file renamed", [&] { ASSERT_TRUE (folder.child ("a.xml").moveFileTo (folder.child ("c.xml"))); } },
        { "a file written over by renaming, as saves do", [&] { folder.writePreset ("c.xml", "displayName=\"C\""); } },
    };
    for (const auto& change : changes)
    {
        SCOPED_TRACE (change.what);
        change.make();
        EXPECT_TRUE (library.folderChangedSinceScan());
        EXPECT_TRUE (rescanUntilCurrent());
    }

    // A change while a scan lists and reads shows when it has ended: the next scan is due.
    library.beginScan();
    folder.writePreset ("d.xml", "displayName=\"D\"");
    while (! library.continueScan (0.0)) {}
    EXPECT_TRUE (library.folderChangedSinceScan());

    // No folder at all, then one.
    UserPresetLibrary missing (folder.child ("later"));
    missing.rescan();
    EXPECT_FALSE (missing.folderChangedSinceScan());
    ASSERT_TRUE (folder.child ("later").createDirectory());
    EXPECT_TRUE (missing.folderChangedSinceScan());
}

// How far a read has come, as the header and the browser say it: whole per cent rounded down, so
// that no read still running says 100%, in the embedded faces' glyphs (drawn without fallback).
TEST (UserScanProgress, SaysHowFarTheReadHasComeInWholePerCentRoundedDown)
{
    struct Case
    {
        size_t taken, listed;
        int percent;
    };
    for (const auto& c : { Case { 0, 0, 0 }, Case { 0, 24, 0 }, Case { 8, 24, 33 }, Case { 9999, 10000, 99 }, Case { 10000, 10000, 100 } })
        EXPECT_EQ ((UserScanProgress { c.taken, c.listed }.percent()), c.percent) << c.taken << " of " << c.listed;

    const UserScanProgress progress { 4210, 10000 };
    EXPECT_EQ (readingText (progress), "READING 42%");
    EXPECT_EQ (readingMessage (progress), "4210 of 10000 files read. The list shows here once all are read.");
    const auto texts = readingText (progress) + readingTitle() + readingMessage (progress);
    for (int face = 0; face < 8; ++face)
        EXPECT_EQ (quarlow::test::charactersWithoutGlyph (quarlow::ui::type::typefaceFor (static_cast<quarlow::ui::type::FontFace> (face)), texts),
                   juce::StringArray()) << face;
    for (const auto& typeface : { tessik::type::semiboldTypeface(), tessik::type::bookTypeface() })
        EXPECT_EQ (quarlow::test::charactersWithoutGlyph (typeface, texts), juce::StringArray());
}
