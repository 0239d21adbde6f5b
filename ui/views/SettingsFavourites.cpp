/*
 * Keeps each favourite as a boolean setting, saved as soon as it changes; without a settings
 * handle nothing is a favourite and changes are dropped.
 */
#include "SettingsFavourites.h"

namespace quarlow::ui::views
{
SettingsFavourites::SettingsFavourites (SettingsHandle handle) : settings (std::move (handle)) {}

bool SettingsFavourites::isFavourite (const juce::String& presetKey) const
{
    return settings != nullptr && settings->getBoolValue (keyFor (presetKey), false);
}

void SettingsFavourites::setFavourite (const juce::String& presetKey, bool favourite)
{
    if (settings == nullptr)
        return;
    settings->setValue (keyFor (presetKey), favourite);
    settings->saveIfNeeded();
}
} // namespace quarlow::ui::views
