#pragma once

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

// Which file, in which version: another file put at the path, or the file written again, gives
// another identity (to the resolution of the file system's clock).
struct FileIdentity
{
    juce::int64 device = 0, inode = 0, size = 0, modifiedSeconds = 0, modifiedNanoseconds = 0;

    bool operator== (const FileIdentity& other) const noexcept
    {
        return device == other.device && inode == other.inode && size == other.size && modifiedSeconds == other.modifiedSeconds
               && modifiedNanoseconds == other.modifiedNanoseconds;
    }
    bool operator!= (const FileIdentity& other) const noexcept { return ! operator== (other); }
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
