// Theme files through every reader: the schema dispatcher, the v2 and v3 readers directly, and
// the product's own dispatch with its token reader. Any text gives a theme back; an accepted one
// (no error) passes its own contrast rules, an accepted token theme its palette validation, and
// a rejected text leaves the tokens as they were.
#include "support/FuzzSupport.h"
#include "tessik/theme/ThemeJson.h"
#include "ui/themes/BuiltInThemes.h"
#include "ui/themes/PaletteValidation.h"
#include "ui/themes/ThemeText.h"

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

    quarlow::ui::applyBuiltInTheme ("dark", true);
    const auto before = quarlow::ui::currentTokenSet();
    const auto result = quarlow::ui::applyThemeText (text);
    if (! result.applied)
    {
        require (result.error.isNotEmpty(), "a rejected theme text has no message");
        require (quarlow::ui::currentTokenSet() == before, "a rejected theme text changed the tokens");
    }
    else if (! result.widgetFormat)
        require (quarlow::ui::validatePalette (quarlow::ui::currentTokenSet()).passed, "an accepted token theme fails validation");
    return 0;
}
