#pragma once

namespace tessik::widgets
{
// The named gaps of card layouts: 1 → 4 pixels, 2 → 8, 3 → 12, 4 → 16, 5 → 24, 6 → 8, 7 → 12;
// any other token → 0.
using SpacingToken = int;

constexpr int spacingPixels (SpacingToken token) noexcept
{
    switch (token)
    {
        case 1: return 4;
        case 2: return 8;
        case 3: return 12;
        case 4: return 16;
        case 5: return 24;
        case 6: return 8;
        case 7: return 12;
        default: return 0;
    }
}
} // namespace tessik::widgets
