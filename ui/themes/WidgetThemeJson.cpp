/*
 * Recognises widget-library themes and reads them, migrating older texts before the parser sees
 * them. An empty error string is what marks success, so it is cleared at the start.
 */
#include "WidgetThemeJson.h"
#include "tessik/theme/ThemeJson.h"
#include "tessik/theme/ThemeV1.h"

namespace quarlow::ui
{
WidgetThemeReadResult parseWidgetThemeJson (const juce::String& jsonText, juce::String& error)
{
    error.clear();
    auto text = jsonText;
    if (tessik::theme::isThemeV1Json (jsonText))
    {
        text = tessik::theme::migrateThemeV1 (jsonText, &error);
        // A failed migration returns here with its message kept; parsing on would overwrite it.
        if (error.isNotEmpty())
            return {};
    }

    auto parsed = tessik::theme::parseThemeJson (text);
    // The reader always gives a theme back; its error (parse or contrast) rejects it.
    error = parsed.error;
    return { std::move (parsed.theme), error.isEmpty() };
}

bool isWidgetThemeJson (const juce::var& json, const juce::String& jsonText)
{
    const bool isObject = json.getDynamicObject() != nullptr;
    const auto schema = isObject ? json["schema"].toString() : juce::String();
    const bool hasColours = isObject && json["colors"].getDynamicObject() != nullptr;
    return schema.startsWith ("tessik.theme.") || hasColours || tessik::theme::isThemeV1Json (jsonText);
}
} // namespace quarlow::ui
