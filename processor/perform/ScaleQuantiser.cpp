/*
 * Maps scale choices to 12-bit masks and moves notes onto a mask's scale. Masks are read relative
 * to the key root, so one table serves all keys.
 */
#include "ScaleQuantiser.h"

#include <algorithm>
#include <iterator>

namespace quarlow
{
namespace
{
// The remainder of a negative number is negative or zero in C++; -1 becomes 11 here.
constexpr int positiveModulo12 (int value) noexcept { return ((value % 12) + 12) % 12; }
constexpr int clampNote (int note) noexcept { return std::clamp (note, 0, 127); }
constexpr bool inScale (int mask, int pitchClass) noexcept { return (mask >> positiveModulo12 (pitchClass)) & 1; }
} // namespace

int scaleMaskForIndex (int index) noexcept
{
    static constexpr int masks[] = { 0xFFF, 0xAB5, 0x5AD, 0x9AD, 0x6AD, 0x5AB, 0xAD5, 0x6B5, 0x56B, 0x295, 0x4A9, 0x4E9 };
    if (index < 0 || index >= static_cast<int> (std::size (masks)))
        return chromaticScaleMask;
    return masks[index];
}

int quantiseToScale (int note, int keyRoot, int scaleMask) noexcept
{
    scaleMask &= chromaticScaleMask;
    // An empty mask has no tone to find, so it is treated like the full one.
    if (scaleMask == 0 || scaleMask == chromaticScaleMask)
        return clampNote (note);

    note = clampNote (note);
    const int pitchClass = positiveModulo12 (note - positiveModulo12 (keyRoot));
    if (inScale (scaleMask, pitchClass))
        return note;

    // Six steps each way reach all other pitch classes, so a tone is found. With mask 0xAB5 and
    // root 0, note 61 tries 60 first and returns it.
    for (int distance = 1; distance <= 6; ++distance)
    {
        if (inScale (scaleMask, pitchClass - distance))
            return clampNote (note - distance);
        if (inScale (scaleMask, pitchClass + distance))
            return clampNote (note + distance);
    }
    return note;
}
} // namespace quarlow
