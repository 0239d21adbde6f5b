#include "ThemeText.h"
#include "ThemeFileText.h"
#include "ThemePublishing.h"
#include "TokenThemeJson.h"
#include "WidgetThemeJson.h"
#include "tessik/theme/GuardedJson.h"

namespace quarlow::ui
{
namespace
{
constexpr const char* couldNotParse = "Theme JSON could not be parsed.";
}

ThemeTextResult applyThemeText (const juce::String& jsonText)
{
    ThemeTextResult result;
    if (! themeTextWithinLimit (jsonText))
    {
        result.error = themeFileTooLargeMessage;
        return result;
    }

    // Text that is no JSON at all (empty, binary, nested past the limit) is told as such, not
    // as JSON of the wrong shape.
    const auto parsed = tessik::theme::parseJsonDocument (jsonText);
    if (! parsed.has_value())
    {
        result.error = couldNotParse;
        return result;
    }
    const auto& json = *parsed;
    if (isWidgetThemeJson (json, jsonText))
    {
        result.widgetFormat = true;
        auto read = parseWidgetThemeJson (jsonText, result.error);
        if (read.success && result.error.isEmpty())
        {
            applyWidgetTheme (read.theme);
            result.applied = true;
        }
        else if (result.error.isEmpty())
            result.error = couldNotParse;
        return result;
    }

    result.applied = applyTokenThemeJson (json, &result.error);
    if (! result.applied && result.error.isEmpty())
        result.error = couldNotParse;
    return result;
}
} // namespace quarlow::ui
