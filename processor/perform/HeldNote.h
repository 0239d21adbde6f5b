#pragma once

namespace quarlow
{
// One entry of the held-note stack: a key that is down (or latched), with its velocity.
struct HeldNote
{
    int note = -1;         // MIDI note 0 .. 127
    float velocity = 0.0f; // 0 .. 1, as received
};
} // namespace quarlow
