#pragma once

#include "PresetFolderListing.h"
#include "PresetSearchRecord.h"

#include <map>
#include <memory>
#include <set>

namespace quarlow::ui::views
{
// A user preset file as read once: its browser entry and its search record.
struct ReadUserPreset
{
    std::shared_ptr<const presets::PresetEntry> entry;
    std::shared_ptr<const PresetSearchRecord> record;
};

// The user preset files read so far in this process, by path and stamp, shared by every editor
// and plug-in instance: an editor that opens again (a host shows and hides it often), or a second
// instance, reads none of the files again that have not changed. Message thread only.
class UserPresetFileCache
{
public:
    // The process's cache. It lives until the program (or the plug-in's module) is unloaded.
    static UserPresetFileCache& shared();

    // The file as read before, when its stamp is still the same.
    const ReadUserPreset* find (const juce::String& path, const PresetFileStamp& stamp) const;

    // Reads the file and keeps what it gave under its stamp. A file that holds no usable sound is
    // kept too, unavailable (see readUserPresetEntry).
    const ReadUserPreset& read (const juce::File& file, const PresetFileStamp& stamp);

    // Drops the files of the folder that the listing no longer has.
    void keepOnly (const juce::File& folder, const std::set<juce::String>& listedPaths);

    // Files read from disk by this cache since the process began: what a test counts.
    juce::int64 filesReadSoFar() const noexcept { return filesRead; }

private:
    struct Kept
    {
        PresetFileStamp stamp;
        ReadUserPreset preset;
    };

    std::map<juce::String, Kept> files;
    juce::int64 filesRead = 0;
};
} // namespace quarlow::ui::views
