#include "ThemeFileText.h"

#include "ui/settings/RegularFileBytes.h"

namespace quarlow::ui
{
std::optional<juce::String> readThemeFileText (const juce::File& file)
{
    // Pipes, devices and sockets are no theme files: they read as a file that cannot be read.
    const auto bytes = readRegularFileBytes (file, maxThemeTextBytes);
    if (! bytes.has_value())
        return juce::String();
    if (static_cast<juce::int64> (bytes->getSize()) > maxThemeTextBytes)
        return std::nullopt;

    auto text = juce::String::createStringFromData (bytes->getData(), static_cast<int> (bytes->getSize()));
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
