#include "RegularFileBytes.h"

#include <sys/stat.h>

namespace quarlow::ui
{
std::optional<juce::MemoryBlock> readRegularFileBytes (const juce::File& file, juce::int64 limit)
{
    struct stat info {};
    if (::stat (file.getFullPathName().toRawUTF8(), &info) != 0 || ! S_ISREG (info.st_mode))
        return std::nullopt;

    juce::FileInputStream in (file);
    if (! in.openedOk())
        return std::nullopt;

    // One byte past the limit tells a file that grew beyond it since its size was read.
    juce::MemoryBlock bytes;
    in.readIntoMemoryBlock (bytes, static_cast<ssize_t> (limit + 1));
    return bytes;
}
} // namespace quarlow::ui
