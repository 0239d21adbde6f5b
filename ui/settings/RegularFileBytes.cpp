/*
 * Opens a path once and takes the kind, the identity and the bytes from that one descriptor, so
 * all three belong to the same file even when the path is replaced meanwhile.
 */
#include "RegularFileBytes.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quarlow::ui
{
FileIdentity fileIdentityOf (const struct stat& info) noexcept
{
    // Device and inode help to tell a file renamed into place from its predecessor; size and the
    // nanosecond time help to tell a file rewritten in place.
    return { static_cast<juce::int64> (info.st_dev), static_cast<juce::int64> (info.st_ino), static_cast<juce::int64> (info.st_size),
             static_cast<juce::int64> (info.st_mtim.tv_sec), static_cast<juce::int64> (info.st_mtim.tv_nsec) };
}

RegularFileRead readRegularFile (const juce::File& file, juce::int64 limit)
{
    RegularFileRead result;
    const int fd = ::open (file.getFullPathName().toRawUTF8(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
    {
        result.status = errno == ENOENT || errno == ENOTDIR ? FileReadStatus::missing : FileReadStatus::unreadable;
        if (errno == ENXIO) // a socket, or a device without its driver
            result.status = FileReadStatus::notRegular;
        return result;
    }

    struct stat info {};
    const bool known = ::fstat (fd, &info) == 0;
    if (! known || ! S_ISREG (info.st_mode))
    {
        result.status = known ? FileReadStatus::notRegular : FileReadStatus::unreadable;
        ::close (fd);
        return result;
    }

    result.identity = fileIdentityOf (info);

    // One byte past the limit tells a file that grew beyond it since its size was read.
    const auto wanted = static_cast<size_t> (std::max<juce::int64> (0, limit)) + 1;
    // Only the first reservation; the loop below reads to the end of the file whatever size was
    // reported.
    const auto expected = std::clamp<juce::int64> (info.st_size, 0, static_cast<juce::int64> (wanted));
    juce::MemoryOutputStream bytes (static_cast<size_t> (expected));
    char buffer[65536];
    result.status = FileReadStatus::read;
    while (bytes.getDataSize() < wanted)
    {
        // A read may return fewer bytes than asked for, so the loop runs until it gets 0 or has
        // all it wants. With a limit of 10, wanted is 11, and a file of 50 bytes gives 11.
        const auto n = ::read (fd, buffer, std::min (sizeof (buffer), wanted - bytes.getDataSize()));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
        {
            result.status = FileReadStatus::unreadable;
            break;
        }
        if (n == 0)
            break;
        bytes.write (buffer, static_cast<size_t> (n));
    }
    ::close (fd);
    // A failure part-way leaves bytes empty, so a caller does not take the first part of a file
    // for all of it.
    if (result.status == FileReadStatus::read)
        result.bytes = bytes.getMemoryBlock();
    return result;
}

std::optional<juce::MemoryBlock> readRegularFileBytes (const juce::File& file, juce::int64 limit)
{
    auto read = readRegularFile (file, limit);
    if (read.status != FileReadStatus::read)
        return std::nullopt;
    return std::move (read.bytes);
}
} // namespace quarlow::ui
