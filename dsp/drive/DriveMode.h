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
} // namespace quarlow::dsp
