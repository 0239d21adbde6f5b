#include "PatternBeatGrouping.h"

#include <algorithm>

namespace quarlow::ui::widgets
{
BeatGrouping beatGroupingForRate (int rateIndex) noexcept
{
    // 1/4, 1/4t, 1/8, 1/8t, 1/16, 1/16t, 1/32: a quarter-note triplet bar counts two beats of three.
    static constexpr BeatGrouping groupings[] = { { 1, 4 }, { 3, 2 }, { 2, 4 }, { 3, 4 }, { 4, 4 }, { 6, 4 }, { 8, 4 } };
    return groupings[std::clamp (rateIndex, 0, 6)];
}
} // namespace quarlow::ui::widgets
