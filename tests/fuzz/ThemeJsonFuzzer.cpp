// Theme files through every reader: the schema dispatcher and the v2 and v3 readers directly.
// Any text gives a theme back; an accepted one (no error) passes its own contrast rules.
#include "support/FuzzSupport.h"
#include "tessik/theme/ThemeJson.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, size_t size)
{
    using namespace quarlow::fuzz;
    if (size > 1 << 20)
        return -1;
    const auto* bytes = reinterpret_cast<const char*> (data);
    if (! juce::CharPointer_UTF8::isValidString (bytes, static_cast<int> (size)))
        return 0;
    const auto text = juce::String::fromUTF8 (bytes, static_cast<int> (size));

    for (const auto& result : { tessik::theme::parseThemeJson (text), tessik::theme::readThemeV2 (text),
                                tessik::theme::readThemeV3 (text) })
        if (result.error.isEmpty())
            require (result.theme.validateContrast(), "an accepted theme fails its contrast rules");
    return 0;
}
