#include "FileReplacement.h"

namespace quarlow::ui
{
bool replaceFileText (const juce::File& file, const juce::String& text, const char* lineFeed)
{
    juce::MemoryOutputStream bytes;
    if (! bytes.writeText (text, false, false, lineFeed))
        return false;

    juce::TemporaryFile temporary (file, juce::TemporaryFile::useHiddenFile);
    {
        juce::FileOutputStream out (temporary.getFile());
        if (! out.openedOk())
            return false;
        const bool written = out.write (bytes.getData(), bytes.getDataSize());
        // The stream's flush drops a short write of its buffer silently; the size below catches it.
        out.flush();
        if (! written || out.getStatus().failed())
            return false;
    }
    if (temporary.getFile().getSize() != static_cast<juce::int64> (bytes.getDataSize()))
        return false;
    return temporary.overwriteTargetFileWithTemporary();
}
} // namespace quarlow::ui
