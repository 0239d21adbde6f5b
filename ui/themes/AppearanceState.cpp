/*
 * Turns the chosen theme into live colours in a fixed order: theme colours go into the tokens,
 * brightness and contrast are applied on top, and publishing comes last because it copies the
 * tokens as they stand. A custom theme whose text is absent or refused ends in the built-in "dark"
 * theme, adjusted the same way.
 */
#include "AppearanceState.h"
#include "AppearanceAdjustments.h"
#include "BuiltInThemes.h"
#include "ThemePublishing.h"
#include "ThemeText.h"

namespace quarlow::ui
{
bool resolveDarkVariant (const juce::String& mode, bool desktopDark)
{
    if (mode == "light")
        return false;
    if (mode == "dark")
        return true;
    return desktopDark;
}

AppliedAppearance applyAppearance (const AppearanceState& state, bool dark, const std::optional<juce::String>& storedThemeJson)
{
    if (applyBuiltInTheme (state.themeName, dark))
    {
        applyAppearanceAdjustments (state.brightness, state.contrast);
        publishTokensToTheme();
        return { state.themeName, {} };
    }

    // This "dark" is a theme id, not a variant: when the dark argument is false, the fallback
    // shows that theme's light colours.
    AppliedAppearance applied { "dark", {} };
    if (state.themeName == "custom" && storedThemeJson.has_value())
    {
        const auto result = applyThemeText (*storedThemeJson);
        if (result.applied)
        {
            applyAppearanceAdjustments (state.brightness, state.contrast);
            if (! result.widgetFormat)
                publishTokensToTheme();
            return { state.themeName, {} };
        }
        applied.storedThemeError = result.error;
    }

    // A broken stored theme must not keep the editor from opening readable.
    applyBuiltInTheme ("dark", dark);
    applyAppearanceAdjustments (state.brightness, state.contrast);
    publishTokensToTheme();
    return applied;
}
} // namespace quarlow::ui
