#include "UserPresetLibrary.h"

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
    std::vector<std::shared_ptr<const presets::PresetEntry>> listed;
    if (folder.isDirectory())
    {
        for (const auto& file : folder.findChildFiles (juce::File::findFiles, false, "*", juce::File::FollowSymlinks::yes))
        {
            if (! hasPresetFileExtension (file))
                continue;
            const auto path = file.getFullPathName();
            const auto size = file.getSize();
            const auto modified = file.getLastModificationTime().toMilliseconds();

            auto found = cache.find (path);
            auto cached = found != cache.end() && found->second.size == size && found->second.modified == modified
                              ? found->second
                              : readFile (file, size, modified);
            if (! cached.entry->available)
                ++unavailable;
            listed.push_back (cached.entry);
            records.push_back (cached.record);
            seen.emplace (path, std::move (cached));
        }
    }
    cache = std::move (seen);

    std::vector<size_t> order (listed.size());
    std::iota (order.begin(), order.end(), size_t { 0 });
    std::stable_sort (order.begin(), order.end(), [&] (size_t a, size_t b) {
        return listed[a]->displayName.compareNatural (listed[b]->displayName, false) < 0;
    });

    auto unsortedRecords = std::move (records);
    records.clear();
    userPresets.reserve (order.size());
    records.reserve (order.size());
    for (const auto i : order)
    {
        userPresets.push_back (*listed[i]);
        records.push_back (unsortedRecords[i]);
    }
}
} // namespace quarlow::ui::views
