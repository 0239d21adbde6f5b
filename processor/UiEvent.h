#pragma once

#include <cstdint>

namespace quarlow
{
// What the editor asks of the audio thread; the ring carries these from the message thread.
enum class UiEventType : std::uint8_t
{
    NoteOn = 0,        // through the held-note stack, legato and the performance layer
    NoteOff = 1,
    DirectNoteOn = 2,  // straight to the voice
    DirectNoteOff = 3,
    PitchBend = 4,     // -1 to 1
    ModWheel = 5,      // 0 to 1
    ChannelPressure = 6,
    AllNotesOff = 7,
};

struct UiEvent
{
    std::uint8_t type = 0;
    std::int32_t note = 0;
    float value = 0.0f;
};
} // namespace quarlow
