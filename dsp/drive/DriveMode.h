#pragma once

#include "parameters/ChoiceLists.h"

#include <cstdint>

namespace quarlow::dsp
{
// The drive shaper's curves, in the order of the drive mode choice (params::driveMode).
enum class DriveMode : std::int32_t
{
    soft = 0,
    diode = 1,
    fold = 2
};

static_assert (params::choiceTexts (params::List::driveMode).size == static_cast<int> (DriveMode::fold) + 1);

// The diode curve's level. Matched: small signals leave at 0.9 whatever the drive, and the
// automatic make-up gives back 0.45 of the drive in dB, which keeps the diode about as loud as
// soft. Original: the level sounds were made with before that, 17.4 dB lower (the solved pair's
// own small-signal slope times 0.9) with a make-up of 0.55 of the drive; the same curve times a
// constant, so a sound made then keeps its loudness and the drive of every stage after it.
enum class DiodeLevel : std::uint8_t
{
    matched = 0,
    original = 1
};
} // namespace quarlow::dsp
