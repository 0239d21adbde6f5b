#pragma once

#include "PresetFolderListing.h"
#include "PresetSearchRecord.h"
#include "UserScanProgress.h"

#include <memory>
#include <optional>
#include <vector>

namespace quarlow::ui::views
{
// The user's preset files as the browser lists them, sorted by name. A file is read again only
// when its stamp changed since any editor of the process read it (UserPresetFileCache). A file
// that holds no usable sound is listed too, unavailable (see readUserPresetEntry), and counted.
//
// A scan runs whole (rescan) or in slices (beginScan, then continueScan until it returns true),
// so that thousands of files never hold the message thread: the list stays that of the last
// finished scan until the next one finishes. Message thread only.
class UserPresetLibrary
{
public:
    explicit UserPresetLibrary (juce::File folder);

    void rescan();

    // Lists the folder (names and stamps; no file is read). A scan that is still running starts
    // over from the new listing; the files it read are not read again.
    void beginScan();
    // Reads listed files until budgetMs have passed (but at least minimumFilesPerSlice of them),
    // and after the last one sorts and publishes the list. True when no scan is left to run.
    bool continueScan (double budgetMs);
    bool isScanning() const noexcept { return scan.has_value(); }
    // A scan has finished since construction: entries() is the folder's list, not an empty start.
    bool hasScanned() const noexcept { return scanned; }
    // How far the running scan has come (nothing taken of nothing when none runs).
    UserScanProgress scanProgress() const noexcept;
    // No scan has finished, or the folder has had a file added, removed or renamed since the
    // last one to finish listed it (see folderStamp), or that scan began too soon after a change
    // for its stamp to show the next: a scan begun now may give another list.
    bool folderChangedSinceScan() const;

    // A slice never stops before this many files, so that a small folder is listed in one.
    static constexpr size_t minimumFilesPerSlice = 8;

    const juce::File& getFolder() const noexcept { return folder; }
    const std::vector<presets::PresetEntry>& entries() const noexcept { return userPresets; }
    const PresetSearchRecord& recordAt (size_t index) const { return *records[index]; }
    int unavailableFileCount() const noexcept { return unavailable; }
    // Files read from disk by the last scan (the rest came from the cache).
    int filesReadByLastScan() const noexcept { return filesRead; }

private:
    struct Scan
    {
        PresetFileStamp folderAtListing; // taken before it: a change during the listing shows as a change
        bool folderStampTrusted = false; // taken long enough after the folder's last change to tell the next
        std::vector<ListedPresetFile> listed;
        size_t next = 0;
        std::vector<std::shared_ptr<const presets::PresetEntry>> shown;
        std::vector<std::shared_ptr<const PresetSearchRecord>> records;
        int unavailable = 0;
        int filesRead = 0;
    };

    void takeFile (Scan& running, const ListedPresetFile& found);
    void publish (Scan& finished);

    juce::File folder;
    std::optional<Scan> scan;
    bool scanned = false;
    PresetFileStamp scannedFolderStamp;
    bool scannedFolderStampTrusted = false;
    std::vector<presets::PresetEntry> userPresets;
    std::vector<std::shared_ptr<const PresetSearchRecord>> records;
    int unavailable = 0;
    int filesRead = 0;
};
} // namespace quarlow::ui::views
