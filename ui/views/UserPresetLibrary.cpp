#include "UserPresetLibrary.h"

#include "PresetFolderListing.h"
#include "UserPresetFiles.h"

#include <algorithm>
#include <numeric>

namespace quarlow::ui::views
{
UserPresetLibrary::UserPresetLibrary (juce::File userFolder) : folder (std::move (userFolder)) {}

UserPresetLibrary::CachedFile UserPresetLibrary::readFile (const juce::File& file, juce::int64 size, juce::int64 modified)
{
    ++filesRead;
    CachedFile cached;
    cached.size = size;
    cached.modified = modified;
    const auto root = readListableUserPreset (file);
    auto entry = std::make_shared<presets::PresetEntry> (root != nullptr ? userPresetEntryFromXml (file, *root)
                                                                         : unavailableUserPresetEntry (file));
    // Without a document the record carries the "UNAVAILABLE" chip.
    cached.record = std::make_shared<const PresetSearchRecord> (makeSearchRecord (*entry, root.get()));
    cached.entry = std::move (entry);
    return cached;
}

void UserPresetLibrary::rescan()
{
    userPresets.clear();
    records.clear();
    unavailable = 0;
    filesRead = 0;

    std::map<juce::String, CachedFile> seen;
    std::vector<std::shared_ptr<const presets::PresetEntry>> shown;
    if (folder.isDirectory())
    {
        for (const auto& found : listPresetFiles (folder))
        {
            if (! found.file.has_value())
            {
                // Listed, so the user sees it and learns why it does not open.
                const auto entry = std::make_shared<const presets::PresetEntry> (undecodableUserPresetEntry (folder, found.rawName));
                ++unavailable;
                shown.push_back (entry);
                records.push_back (std::make_shared<const PresetSearchRecord> (makeSearchRecord (*entry, nullptr)));
                continue;
            }
            const auto& file = *found.file;
            const auto path = file.getFullPathName();
            const auto size = file.getSize();
            const auto modified = file.getLastModificationTime().toMilliseconds();

            auto cachedAt = cache.find (path);
            auto cached = cachedAt != cache.end() && cachedAt->second.size == size && cachedAt->second.modified == modified
                              ? cachedAt->second
                              : readFile (file, size, modified);
            if (! cached.entry->available)
                ++unavailable;
            shown.push_back (cached.entry);
            records.push_back (cached.record);
            seen.emplace (path, std::move (cached));
        }
    }
    cache = std::move (seen);

    std::vector<size_t> order (shown.size());
    std::iota (order.begin(), order.end(), size_t { 0 });
    std::stable_sort (order.begin(), order.end(), [&] (size_t a, size_t b) {
        return shown[a]->displayName.compareNatural (shown[b]->displayName, false) < 0;
    });

    auto unsortedRecords = std::move (records);
    records.clear();
    userPresets.reserve (order.size());
    records.reserve (order.size());
    for (const auto i : order)
    {
        userPresets.push_back (*shown[i]);
        records.push_back (unsortedRecords[i]);
    }
}
} // namespace quarlow::ui::views
