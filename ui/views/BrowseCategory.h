#pragma once

#include <juce_core/juce_core.h>

namespace quarlow::ui::views
{
// One item of the browser's category rail.
struct BrowseCategory
{
    BrowseCategory() = default;
    BrowseCategory (juce::String categoryId, juce::String text, int presetCount, juce::String shownCount = {})
        : id (std::move (categoryId)), label (std::move (text)), count (presetCount), countText (std::move (shownCount))
    {
    }

    juce::String id;
    juce::String label;
    int count = 0;
    juce::String countText; // shown in place of the count when set ("READING 42%")
};

inline const juce::String allCategoryId { "__all__" };
inline const juce::String favouritesCategoryId { "__favourites__" };
inline const juce::String userCategoryId { "__user__" };
} // namespace quarlow::ui::views
