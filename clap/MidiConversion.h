#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

// How the host's note events become MIDI 1 bytes.
namespace midi_conversion
{
// CLAP channels are 0..15 like MIDI's; anything else (the -1 wildcard included) is clamped.
inline int channelFor (int clapChannel) noexcept { return std::clamp (clapChannel, 0, 15); }

// 0..1 to 0..127, rounded; a value that is not a number counts as 0.
inline std::uint8_t velocityFor (double velocity) noexcept
{
    if (! std::isfinite (velocity))
        return 0;
    return static_cast<std::uint8_t> (std::lround (std::clamp (velocity, 0.0, 1.0) * 127.0));
}

// A CLAP note-on at velocity 0 is still a note-on; MIDI would read velocity 0 as a note-off and
// the note would never sound, so it is played at the softest MIDI velocity instead.
inline std::uint8_t noteOnVelocityFor (double velocity) noexcept { return std::max<std::uint8_t> (1, velocityFor (velocity)); }
} // namespace midi_conversion
