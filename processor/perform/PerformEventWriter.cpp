#include "PerformEventWriter.h"
#include "PerformState.h"

#include <algorithm>

namespace quarlow
{
void PerformEventWriter::startNote (PerformState& s, int offset, int note, float velocity) noexcept
{
    stopSoundingNote (s, offset);

    const bool roomForNoteAndItsEnd = used + 2 <= maxPerformEventsPerBlock;
    if (roomForNoteAndItsEnd)
        append (PerformEvent::noteOn, offset, note, std::clamp (velocity, 0.05f, 1.0f));
    s.soundingNote = note;
    s.soundingNoteSent = roomForNoteAndItsEnd;
}

void PerformEventWriter::stopSoundingNote (PerformState& s, int offset) noexcept
{
    if (s.soundingNote >= 0 && s.soundingNoteSent)
        append (PerformEvent::noteOff, offset, s.soundingNote, 0.0f);
    s.soundingNote = -1;
    s.soundingNoteSent = false;
    s.gateCountdown = -1;
}

void PerformEventWriter::append (std::uint8_t kind, int offset, int note, float velocity) noexcept
{
    // startNote keeps room for the note-off of every note it lets in, so nothing sent is ever
    // cut off here; the test only guards the fixed list.
    if (used >= maxPerformEventsPerBlock)
        return;
    auto& e = list[static_cast<size_t> (used++)];
    e.kind = kind;
    e.sampleOffset = stretchStart + offset;
    e.note = note;
    e.velocity = velocity;
}
} // namespace quarlow
