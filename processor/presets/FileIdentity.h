#pragma once

#include <juce_core/juce_core.h>

namespace quarlow
{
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
} // namespace quarlow
