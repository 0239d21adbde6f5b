#include "UserPresetLibrary.h"

#include "UserPresetFileCache.h"

#include <algorithm>
#include <limits>
#include <numeric>
#include <set>
#include <sys/stat.h>
#include <time.h>

namespace quarlow::ui::views
{
namespace
{
// The folder still has an entry of that name: a file, or a link, even one to nowhere.
bool isInFolder (const juce::File& file)
{
    struct stat info {};
    return ::lstat (file.getFullPathName().toRawUTF8(), &info) == 0;
}

// The system stamps a change with a clock that moves in ticks of up to 10 ms: a change made in
// the same tick as one the stamp already shows leaves the stamp as it was. A stamp taken that
// soon after the folder's last change proves nothing about later ones.
constexpr juce::int64 stampTickNs = 20 * 1000000;

juce::int64 nowNs()
{
    timespec now {};
    ::clock_gettime (CLOCK_REALTIME, &now);
    return static_cast<juce::int64> (now.tv_sec) * 1000000000 + now.tv_nsec;
}
} // namespace

UserPresetLibrary::UserPresetLibrary (juce::File userFolder) : folder (std::move (userFolder)) {}

void UserPresetLibrary::rescan()
{
    beginScan();
    continueScan (std::numeric_limits<double>::infinity());
}

void UserPresetLibrary::beginScan()
{
    scan.emplace();
    scan->folderAtListing = folderStamp (folder);
    scan->folderStampTrusted = nowNs() - scan->folderAtListing.changedNs >= stampTickNs;
    if (folder.isDirectory())
        scan->listed = listPresetFiles (folder);
    scan->shown.reserve (scan->listed.size());
    scan->records.reserve (scan->listed.size());
}

UserScanProgress UserPresetLibrary::scanProgress() const noexcept
{
    return scan.has_value() ? UserScanProgress { scan->next, scan->listed.size() } : UserScanProgress {};
}

bool UserPresetLibrary::folderChangedSinceScan() const
{
    return ! scanned || ! scannedFolderStampTrusted || folderStamp (folder) != scannedFolderStamp;
}

void UserPresetLibrary::takeFile (Scan& running, const ListedPresetFile& found)
{
    if (! found.file.has_value())
    {
        // Listed, so the user sees it and learns why it does not open.
        const auto entry = std::make_shared<const presets::PresetEntry> (undecodableUserPresetEntry (folder, found.rawName));
        ++running.unavailable;
        running.shown.push_back (entry);
        running.records.push_back (std::make_shared<const PresetSearchRecord> (makeSearchRecord (*entry, nullptr)));
        return;
    }
    auto& cache = UserPresetFileCache::shared();
    const auto* preset = cache.find (found.file->getFullPathName(), found.stamp);
    if (preset == nullptr)
    {
        // Gone since the listing: not listed, as a scan started now would not list it.
        if (! isInFolder (*found.file))
            return;
        ++running.filesRead;
        preset = &cache.read (*found.file, found.stamp);
    }
    if (! preset->entry->available)
        ++running.unavailable;
    running.shown.push_back (preset->entry);
    running.records.push_back (preset->record);
}

bool UserPresetLibrary::continueScan (double budgetMs)
{
    if (! scan.has_value())
        return true;
    const auto start = juce::Time::getMillisecondCounterHiRes();
    auto& running = *scan;
    for (size_t taken = 0; running.next < running.listed.size(); ++taken)
    {
        if (taken >= minimumFilesPerSlice && juce::Time::getMillisecondCounterHiRes() - start >= budgetMs)
            return false;
        takeFile (running, running.listed[running.next++]);
    }
    auto finished = std::move (running);
    scan.reset();
    publish (finished);
    return true;
}

void UserPresetLibrary::publish (Scan& finished)
{
    std::set<juce::String> listedPaths;
    for (const auto& found : finished.listed)
        if (found.file.has_value())
            listedPaths.insert (found.file->getFullPathName());
    UserPresetFileCache::shared().keepOnly (folder, listedPaths);

    const auto& shown = finished.shown;
    std::vector<size_t> order (shown.size());
    std::iota (order.begin(), order.end(), size_t { 0 });
    std::stable_sort (order.begin(), order.end(), [&] (size_t a, size_t b) {
        return shown[a]->displayName.compareNatural (shown[b]->displayName, false) < 0;
    });

    userPresets.clear();
    records.clear();
    userPresets.reserve (order.size());
    records.reserve (order.size());
    for (const auto i : order)
    {
        userPresets.push_back (*shown[i]);
        records.push_back (finished.records[i]);
    }
    unavailable = finished.unavailable;
    filesRead = finished.filesRead;
    scannedFolderStamp = finished.folderAtListing;
    scannedFolderStampTrusted = finished.folderStampTrusted;
    scanned = true;
}
} // namespace quarlow::ui::views
