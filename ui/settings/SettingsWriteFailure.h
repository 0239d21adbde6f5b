#pragma once

#include <juce_core/juce_core.h>

namespace quarlow::ui
{
// Why the settings file could not be written. The changes stay in effect while the program runs;
// the user is told the reason once.
struct SettingsWriteFailure
{
    enum class Reason
    {
        fileReadOnly,   // the file is there and may not be written
        folderReadOnly, // the folder is there and takes no new file
        folderNotMade,  // the folder is missing and could not be made
        folderIsAFile,  // the settings folder, or a folder on its way, is a file
        diskFull,       // the disk, the user's quota or the size limit for files is full
        other           // another failure of the system, told by systemError
    };

    Reason reason = Reason::other;
    int systemError = 0; // errno; 0 when the system gave none

    // Two failures are the same when the user would be told the same.
    bool operator== (const SettingsWriteFailure& other) const noexcept;
    bool operator!= (const SettingsWriteFailure& other) const noexcept { return ! (*this == other); }
};

// The reason a failed write of a file (not refused as read-only) gives, from the system's error
// number and whether the file's folder stands as a folder.
SettingsWriteFailure settingsWriteFailureFor (int systemError, bool folderExists);

// What the user is told: one short line, naming the reason.
juce::String settingsWriteFailureNotice (const SettingsWriteFailure& failure);

// The log line: the file, the system's reason, and what becomes of the changes.
juce::String settingsWriteFailureLogLine (const juce::File& file, const SettingsWriteFailure& failure);
} // namespace quarlow::ui
