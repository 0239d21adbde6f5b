#pragma once

#include <cstdint>

namespace tessik::theme
{
// The control style a control asks the control-surface painter for (ControlSurface.h); the
// painter decides what each looks like.
enum class SurfaceVariant : std::int32_t
{
    command = 0,
    destructiveCommand = 1,
    iconCommand = 2,
    choice = 3,
    menuChoice = 4,
    stepper = 5,
    toggle = 6,
    textInput = 7,
    valueInput = 8,
    scrubValue = 9,
    readout = 10,
    value = 11,
    icon = 12,
    waveCell = 13,
    statusChip = 14,
    row = 15,
    macro = 16,
    plot = 17
};
} // namespace tessik::theme
