#pragma once

#include <cstdint>

namespace quarlow::dsp
{
// The drive shaper's curves, in the order of the "driveMode" choice.
enum class DriveMode : std::int32_t
{
    soft = 0,
    diode = 1,
    fold = 2
};
} // namespace quarlow::dsp
