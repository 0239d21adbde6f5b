#pragma once

#include "PerformEvent.h"

namespace quarlow
{
struct PerformState;

// Appends the generators' note events to the block's fixed list and keeps the state's sounding
// note in step with them. The list holds 64 events; when it runs short, note-ons are dropped
// first: a note-on goes in only while there is room for it and for its note-off, so a note
// that started always gets its note-off and no voice is left hanging. A dropped note still
// counts as sounding for the generator (ties, the published note) but sends no note-off.
// One writer serves a whole block, also when the block is generated in stretches (split at the
// host's keys): the generators give offsets within the stretch, the list holds block offsets.
class PerformEventWriter
{
public:
    explicit PerformEventWriter (PerformEventBlock& events) noexcept : list (events) {}

    // The block sample from which the offsets of the next generated events count.
    void beginStretch (int startSample) noexcept { stretchStart = startSample; }

    // Ends the sounding note (if any) at offset, then starts note at offset.
    void startNote (PerformState& state, int offset, int note, float velocity) noexcept;

    // Ends the sounding note at offset, if one sounds; clears any pending gate.
    void stopSoundingNote (PerformState& state, int offset) noexcept;

    int count() const noexcept { return used; }

private:
    void append (std::uint8_t kind, int offset, int note, float velocity) noexcept;

    PerformEventBlock& list;
    int used = 0;
    int stretchStart = 0;
};
} // namespace quarlow
