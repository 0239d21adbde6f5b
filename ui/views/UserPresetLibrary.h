#pragma once

#include "PresetSearchRecord.h"

#include <map>
#include <memory>
#include <vector>

namespace quarlow::ui::views
{
// The user's preset files as the browser lists them, sorted by name. A file is read again only
// when its size or modification time changed since the last scan. A file that holds no usable
// sound is listed too, unavailable (see readUserPresetEntry), and counted.
class UserPresetLibrary
{
public:
    explicit UserPresetLibrary (juce::File folder);

    void rescan();

    const juce::File& getFolder() const noexcept { return folder; }
    const std::vector<presets::PresetEntry>& entries() const noexcept { return userPresets; }
    const PresetSearchRecord& recordAt (size_t index) const { return *records[index]; }
    int unavailableFileCount() const noexcept { return unavailable; }
    // Files read from disk by the last scan (the rest came from the cache).
    int filesReadByLastScan() const noexcept { return filesRead; }

private:
    struct CachedFile
    {
        juce::int64 size = 0;
        juce::int64 modified = 0;
        std::shared_ptr<const presets::PresetEntry> entry;
        std::shared_ptr<const PresetSearchRecord> record;
    };

    CachedFile readFile (const juce::File& file, juce::int64 size, juce::int64 modified);

    juce::File folder;
    std::map<juce::String, CachedFile> cache;
    std::vector<presets::PresetEntry> userPresets;
    std::vector<std::shared_ptr<const PresetSearchRecord>> records;
    int unavailable = 0;
    int filesRead = 0;
};
} // namespace quarlow::ui::views
