#pragma once

namespace quarlow::ui
{
// The five workspace pages, in the order of their tabs.
enum MainPage : int
{
    pageSound = 0,
    pagePerform = 1,
    pagePattern = 2,
    pageEffects = 3,
    pageMatrix = 4,
    mainPageCount = 5
};

// A stored or requested page: 1 to 4 stand, anything else is the Sound page.
inline MainPage toMainPage (int value) noexcept
{
    return value >= 1 && value <= 4 ? static_cast<MainPage> (value) : pageSound;
}
} // namespace quarlow::ui
