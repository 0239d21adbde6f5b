#pragma once

#include "processor/presets/FileIdentity.h"

#include <juce_core/juce_core.h>

#include <optional>
#include <sys/stat.h>

namespace quarlow::ui
{
// What reading a path as a regular file found.
enum class FileReadStatus
{
    read,       // a regular file: its bytes
    missing,    // nothing at the path
    notRegular, // a pipe, a device, a folder, a socket: left unread
    unreadable  // there, but it cannot be opened or read
};

struct RegularFileRead
{
    FileReadStatus status = FileReadStatus::missing;
    juce::MemoryBlock bytes; // at most limit + 1 bytes: more than limit means the file is larger
    FileIdentity identity;   // of the file read, taken from the open file itself
};

// The identity of a file's status as the system reports it.
FileIdentity fileIdentityOf (const struct stat& info) noexcept;

// Reads the first limit + 1 bytes of a regular file. The path is opened without waiting and its
// kind checked on the open file, so a pipe put there never blocks the open and a device never
// streams without end, even when it replaces the file between a look and the open.
RegularFileRead readRegularFile (const juce::File& file, juce::int64 limit);

// The bytes of readRegularFile, or nothing when the path is no regular file that could be read.
std::optional<juce::MemoryBlock> readRegularFileBytes (const juce::File& file, juce::int64 limit);
} // namespace quarlow::ui
