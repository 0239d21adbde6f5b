#include "FileReplacement.h"
#include "SettingsFileAccess.h"

namespace quarlow::ui
{
bool replaceFileText (const juce::File& file, const juce::String& text, const char* lineFeed)
{
    juce::MemoryOutputStream bytes;
    if (! bytes.writeText (text, false, false, lineFeed))
        return false;
    return settings_file::writeFile (settings_file::linkTarget (file), bytes.getMemoryBlock()) == settings_file::WriteResult::written;
}
} // namespace quarlow::ui
