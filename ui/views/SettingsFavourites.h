#pragma once

#include "FavouritesStore.h"
#include "ui/settings/SettingsFile.h"

namespace quarlow::ui::views
{
// Favourites kept in the shared settings file, through the process's one store for it, so a
// toggle never drops or rolls back a key the editor or another instance wrote.
class SettingsFavourites final : public FavouritesStore
{
public:
    explicit SettingsFavourites (SettingsHandle settings);

    bool isFavourite (const juce::String& presetKey) const override;
    void setFavourite (const juce::String& presetKey, bool favourite) override;

private:
    SettingsHandle settings;
};
} // namespace quarlow::ui::views
