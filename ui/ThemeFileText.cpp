#include "ThemeFileText.h"

#include <sys/stat.h>

namespace quarlow::ui
{
namespace
{
// Pipes, devices and sockets are no theme files: opening a pipe waits for a writer for ever, a
// device can stream without end.
bool isRegularThemeFile (const juce::File& file)
{
    struct stat info {};
    return ::stat (file.getFullPathName().toRawUTF8(), &info) == 0 && S_ISREG (info.st_mode);
}
} // namespace

std::optional<juce::String> readThemeFileText (const juce::File& file)
{
    if (! isRegularThemeFile (file))
        return juce::String();
    if (file.getSize() > maxThemeTextBytes)
        return std::nullopt;

    juce::FileInputStream in (file);
    if (! in.openedOk())
        return juce::String();

    // At most one byte past the limit: the file may have grown since its size was read.
    juce::MemoryBlock bytes;
    in.readIntoMemoryBlock (bytes, static_cast<ssize_t> (maxThemeTextBytes + 1));
    if (static_cast<juce::int64> (bytes.getSize()) > maxThemeTextBytes)
        return std::nullopt;

    auto text = juce::String::createStringFromData (bytes.getData(), static_cast<int> (bytes.getSize()));
    // Text in another encoding can take more bytes once it is UTF-8.
    if (! themeTextWithinLimit (text))
        return std::nullopt;
    return text;
}

bool themeTextWithinLimit (const juce::String& text)
{
    return (juce::int64) text.getNumBytesAsUTF8() <= maxThemeTextBytes;
}
} // namespace quarlow::ui
