#pragma once

#include <juce_core/juce_core.h>

namespace quarlow::ui::views
{
// Where the browser keeps its favourites: one boolean per preset key, stored as "fav_" + key.
class FavouritesStore
{
public:
    virtual ~FavouritesStore() = default;

    virtual bool isFavourite (const juce::String& presetKey) const = 0;
    // Stores the flag (false is stored, not removed) and saves at once.
    virtual void setFavourite (const juce::String& presetKey, bool favourite) = 0;

    static juce::String keyFor (const juce::String& presetKey) { return "fav_" + presetKey; }
};
} // namespace quarlow::ui::views
