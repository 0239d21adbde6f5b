#pragma once

#include <juce_core/juce_core.h>

#include <optional>

namespace quarlow::ui
{
// Why a user preset was not saved. A refused save changes nothing: a file that was there stays
// whole, and the sound stays as it was, unsaved.
struct PresetSaveFailure
{
    enum class Reason
    {
        nameNotAllowed,    // the name cleans to "." or "..", which stand for folders
        noSound,           // the sound could not be written as a preset document
        notAFolder,        // the preset folder, or a folder on its way, is a file (culprit)
        folderMissing,     // the preset folder is not there and could not be made
        folderNotWritable, // the folder (culprit) takes no new file
        fileNotWritable,   // the preset's file (culprit) is read-only
        notAFile,          // a folder or another non-file holds the preset file's name (culprit)
        noSpace,           // the disk, the user's quota or the size limit for files is full
        other              // another failure of the system, told by systemError
    };

    Reason reason = Reason::other;
    juce::String name;  // the preset's name as typed
    juce::File folder;  // the user preset folder
    juce::File culprit; // what stood in the way, when one thing did
    int systemError = 0;
};

// The reason a system error number (errno) of a failed write or folder creation gives.
PresetSaveFailure::Reason presetSaveReasonFor (int systemError);

// What the user is told: a title and a few sentences naming the cause and the folder.
juce::String presetSaveFailureTitle();
juce::String describePresetSaveFailure (const PresetSaveFailure& failure);

// A path as the user reads it: the home folder as "~", drawn without control characters.
juce::String pathForReading (const juce::File& path);

// What saving a preset came to: nothing when it landed, else why not.
struct PresetSaveResult
{
    std::optional<PresetSaveFailure> failure;

    explicit operator bool() const noexcept { return ! failure.has_value(); }
};
} // namespace quarlow::ui
