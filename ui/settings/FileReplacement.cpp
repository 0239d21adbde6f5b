/*
 * Encodes the whole text in memory before the writer is called, so an encoding failure returns
 * while the file is still untouched.
 */
#include "FileReplacement.h"

#include <cerrno>

namespace quarlow::ui
{
FileReplacement replaceFileText (const juce::File& file, const juce::String& text, const char* lineFeed)
{
    juce::MemoryOutputStream bytes;
    if (! bytes.writeText (text, false, false, lineFeed))
        return { settings_file::WriteResult::failed, ENOMEM };
    // Cleared first, so that a failure which sets no errno reports 0 rather than a stale code.
    errno = 0;
    const auto result = settings_file::writeFile (settings_file::linkTarget (file), bytes.getMemoryBlock());
    return { result, result == settings_file::WriteResult::written ? 0 : errno };
}
} // namespace quarlow::ui
