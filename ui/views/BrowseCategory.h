#pragma once

#include <juce_core/juce_core.h>

namespace quarlow::ui::views
{
// One item of the browser's category rail.
struct BrowseCategory
{
    juce::String id;
    juce::String label;
    int count = 0;
};

inline const juce::String allCategoryId { "__all__" };
inline const juce::String favouritesCategoryId { "__favourites__" };
inline const juce::String userCategoryId { "__user__" };
} // namespace quarlow::ui::views
