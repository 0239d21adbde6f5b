#pragma once

#include <juce_core/juce_core.h>

#include <optional>

namespace quarlow::ui
{
// What the user chose for the editor's colours; every open editor shows the same.
struct AppearanceState
{
    juce::String themeName { "dark" };
    juce::String mode { "dark" }; // "dark", "light" or "auto"
    float brightness = 0.0f;
    float contrast = 1.0f;

    bool operator== (const AppearanceState& other) const
    {
        return themeName == other.themeName && mode == other.mode && brightness == other.brightness && contrast == other.contrast;
    }
};

// "light" and "dark" decide; any other mode follows the desktop.
bool resolveDarkVariant (const juce::String& mode, bool desktopDark);

struct AppliedAppearance
{
    juce::String themeName;        // now in effect: "dark" when the name is unknown or the stored theme was refused
    juce::String storedThemeError; // why the stored custom theme was refused; empty when it was not
};

// Writes the state's theme with its adjustments into the tokens and publishes them. A custom
// theme is read from the stored text (nothing when no settings are open) and checked as an
// imported one is.
AppliedAppearance applyAppearance (const AppearanceState& state, bool dark, const std::optional<juce::String>& storedThemeJson);
} // namespace quarlow::ui
