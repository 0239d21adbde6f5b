#include "SettingsFileAccess.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <optional>
#include <unistd.h>

namespace quarlow::ui::settings_file
{
namespace
{
bool writeAll (int fd, const juce::MemoryBlock& bytes)
{
    const auto* data = static_cast<const char*> (bytes.getData());
    size_t done = 0;
    while (done < bytes.getSize())
    {
        const auto n = ::write (fd, data + done, bytes.getSize() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<size_t> (n);
    }
    return true;
}

enum class Replacement
{
    done,
    failed,
    noRoomForTemporary // the folder takes no new file
};

// Written beside the file and renamed over it only when every byte reached the disk. A new file
// gets the permissions the process gives new files; an old one keeps its own.
Replacement replaceWhole (const juce::File& target, const juce::MemoryBlock& bytes, std::optional<mode_t> keptMode,
                          FileIdentity* written = nullptr)
{
    int fd = -1;
    juce::String temporary;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt)
    {
        temporary = target.getParentDirectory()
                        .getChildFile ("." + target.getFileName() + "." + juce::String::toHexString (juce::Random::getSystemRandom().nextInt64()))
                        .getFullPathName();
        fd = ::open (temporary.toRawUTF8(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
        if (fd < 0 && errno != EEXIST)
            return errno == EACCES || errno == EPERM ? Replacement::noRoomForTemporary : Replacement::failed;
    }
    if (fd < 0)
        return Replacement::failed;

    // The identity is taken from the file itself before it takes the name: the rename keeps it.
    struct stat info {};
    const bool complete = (! keptMode.has_value() || ::fchmod (fd, *keptMode) == 0) && writeAll (fd, bytes) && ::fsync (fd) == 0
                          && ::fstat (fd, &info) == 0;
    int cause = complete ? 0 : errno;
    const bool closed = ::close (fd) == 0;
    if (complete && ! closed)
        cause = errno; // a full disk may only show when the file is closed
    if (complete && closed && ::rename (temporary.toRawUTF8(), target.getFullPathName().toRawUTF8()) == 0)
    {
        if (written != nullptr)
            *written = fileIdentityOf (info);
        return Replacement::done;
    }
    if (complete && closed)
        cause = errno;
    ::unlink (temporary.toRawUTF8());
    errno = cause;
    return Replacement::failed;
}

bool rewriteInPlace (const juce::File& target, const juce::MemoryBlock& bytes, FileIdentity* written)
{
    const int fd = ::open (target.getFullPathName().toRawUTF8(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        return false;
    struct stat info {};
    bool complete = ::fstat (fd, &info) == 0 && S_ISREG (info.st_mode) && writeAll (fd, bytes)
                    && ::ftruncate (fd, static_cast<off_t> (bytes.getSize())) == 0 && ::fsync (fd) == 0 && ::fstat (fd, &info) == 0;
    const int cause = errno;
    const bool closed = ::close (fd) == 0;
    if (! complete)
        errno = cause;
    complete = closed && complete;
    if (complete && written != nullptr)
        *written = fileIdentityOf (info);
    return complete;
}

// The folder a path lies in as the system finds it: a relative link's ".." climbs out of that
// folder, which is not the one its name shows when a folder on the way is a link itself.
juce::File realFolderOf (const juce::File& path)
{
    const auto folder = path.getParentDirectory();
    char resolved[PATH_MAX];
    if (::realpath (folder.getFullPathName().toRawUTF8(), resolved) == nullptr)
        return folder;
    return juce::File (juce::String::fromUTF8 (resolved));
}

// Makes the folder and those missing on its way; errno holds the system's reason when it fails
// (the framework's own folder making may lose it).
bool makeFolders (const juce::File& folder)
{
    const auto path = folder.getFullPathName();
    if (::mkdir (path.toRawUTF8(), 0777) == 0)
        return true;
    if (errno == EEXIST)
    {
        struct stat info {};
        if (::stat (path.toRawUTF8(), &info) == 0 && S_ISDIR (info.st_mode))
            return true;
        errno = ENOTDIR; // a file, or a link to nothing, holds the folder's name
        return false;
    }
    if (errno != ENOENT || folder.getParentDirectory() == folder)
        return false;
    return makeFolders (folder.getParentDirectory()) && (::mkdir (path.toRawUTF8(), 0777) == 0 || errno == EEXIST);
}

bool keepDamagedCopy (const juce::File& target, const juce::MemoryBlock& bytes, mode_t mode)
{
    return replaceWhole (target.getSiblingFile (target.getFileName() + ".damaged"), bytes, mode & 0666) == Replacement::done;
}
} // namespace

juce::File linkTarget (const juce::File& path)
{
    auto current = path;
    // As many links as the system itself follows; a longer chain, a loop, is left to fail on open.
    for (int hop = 0; hop < 40; ++hop)
    {
        char buffer[PATH_MAX];
        const auto length = ::readlink (current.getFullPathName().toRawUTF8(), buffer, sizeof (buffer));
        if (length <= 0 || static_cast<size_t> (length) >= sizeof (buffer))
            break;
        const auto text = juce::String::fromUTF8 (buffer, static_cast<int> (length));
        current = text.startsWithChar ('/') ? juce::File (text) : realFolderOf (current).getChildFile (text);
    }
    return current;
}


std::optional<FileIdentity> identityOf (const juce::File& target)
{
    struct stat info {};
    if (::stat (target.getFullPathName().toRawUTF8(), &info) != 0)
        return std::nullopt;
    return fileIdentityOf (info);
}

WriteResult writeFile (const juce::File& target, const juce::MemoryBlock& bytes, const juce::MemoryBlock* damagedBytes,
                       FileIdentity* written)
{
    const auto path = target.getFullPathName();
    struct stat info {};
    if (::stat (path.toRawUTF8(), &info) != 0)
    {
        if (errno != ENOENT)
            return errno == ELOOP ? WriteResult::leftAlone : WriteResult::failed;
        if (! makeFolders (target.getParentDirectory()))
            return WriteResult::failed;
        return replaceWhole (target, bytes, std::nullopt, written) == Replacement::done ? WriteResult::written : WriteResult::failed;
    }

    if (! S_ISREG (info.st_mode))
        return WriteResult::leftAlone;
    // Asked of the file itself, with this process's own rights: a read-only file is the user's
    // way of saying it must not change, and the folder being writable says nothing about that.
    if (::faccessat (AT_FDCWD, path.toRawUTF8(), W_OK, AT_EACCESS) != 0)
        return WriteResult::notWritable;
    if (damagedBytes != nullptr && ! keepDamagedCopy (target, *damagedBytes, info.st_mode))
        return WriteResult::failed;

    if (info.st_uid == ::geteuid())
    {
        const auto replaced = replaceWhole (target, bytes, info.st_mode & 0777, written);
        if (replaced != Replacement::noRoomForTemporary)
            return replaced == Replacement::done ? WriteResult::written : WriteResult::failed;
    }
    // Replacing would give the file this process's user as its owner (and cut its owner off
    // from it), or the folder takes no new file: only the file's own bytes change.
    return rewriteInPlace (target, bytes, written) ? WriteResult::written : WriteResult::failed;
}
} // namespace quarlow::ui::settings_file
