#include "ThemeFileText.h"

namespace quarlow::ui
{
std::optional<juce::String> readThemeFileText (const juce::File& file)
{
    if (file.getSize() > maxThemeTextBytes)
        return std::nullopt;
    auto text = file.loadFileAsString();
    // The file may have grown since its size was read.
    if (! themeTextWithinLimit (text))
        return std::nullopt;
    return text;
}

bool themeTextWithinLimit (const juce::String& text)
{
    return (juce::int64) text.getNumBytesAsUTF8() <= maxThemeTextBytes;
}
} // namespace quarlow::ui
