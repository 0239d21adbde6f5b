/*
 * Keeps one reading per path together with the stamp it was made under. Callers try find first and
 * call read on a miss; keepOnly clears out files that have gone.
 */
#include "UserPresetFileCache.h"

#include "UserPresetFiles.h"

namespace quarlow::ui::views
{
UserPresetFileCache& UserPresetFileCache::shared()
{
    static UserPresetFileCache cache;
    return cache;
}

// The pointer leads into the map, so a later read of the same path or a keepOnly can change or end
// what it points to.
const ReadUserPreset* UserPresetFileCache::find (const juce::String& path, const PresetFileStamp& stamp) const
{
    const auto found = files.find (path);
    return found != files.end() && found->second.stamp == stamp ? &found->second.preset : nullptr;
}

// Goes to disk without looking at the cache, and replaces any older reading of that path.
const ReadUserPreset& UserPresetFileCache::read (const juce::File& file, const PresetFileStamp& stamp)
{
    ++filesRead;
    auto reading = readUserPreset (file);
    auto entry = std::make_shared<presets::PresetEntry> (std::move (reading.entry));
    // Without a document the record carries the "UNAVAILABLE" chip.
    ReadUserPreset preset;
    preset.record = std::make_shared<const PresetSearchRecord> (makeSearchRecord (*entry, reading.root.get()));
    preset.entry = std::move (entry);
    auto& kept = files[file.getFullPathName()];
    kept = { stamp, std::move (preset) };
    return kept.preset;
}

void UserPresetFileCache::keepOnly (const juce::File& folder, const std::set<juce::String>& listedPaths)
{
    const auto prefix = folder.getFullPathName() + "/";
    for (auto it = files.begin(); it != files.end();)
    {
        const auto& path = it->first;
        // Only direct children count: a file in a subfolder stays cached.
        const bool inFolder = path.startsWith (prefix) && ! path.substring (prefix.length()).containsChar ('/');
        it = inFolder && listedPaths.count (it->first) == 0 ? files.erase (it) : std::next (it);
    }
}
} // namespace quarlow::ui::views
