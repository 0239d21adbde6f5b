#pragma once

#include "HeldNote.h"

#include <array>
#include <atomic>
#include <cstdint>

namespace quarlow
{
// The notes held down, oldest first, each at most once: last-note priority plays the newest.
// Audio thread only, apart from the published mask and newest note, which the editor reads.
class HeldNoteStack
{
public:
    static constexpr int maxNotes = 128;

    // Moves the note to the top (removing an earlier entry of it); returns the count before the call.
    int push (int note, float velocity) noexcept;
    void remove (int note) noexcept;
    void clear() noexcept;

    int count() const noexcept { return numHeld; }
    const HeldNote* notes() const noexcept { return held.data(); }
    const HeldNote& newest() const noexcept { return held[static_cast<std::size_t> (numHeld - 1)]; }

    bool isHeld (int note) const noexcept;

    // Published for the editor with relaxed order: the newest note (-1 when none), and bit n of
    // the mask (notes 0 to 63 in word 0, 64 to 127 in word 1) while note n is held.
    std::atomic<int> lastHeldNote { -1 };
    std::atomic<std::uint64_t> heldNoteMask[2] {};

private:
    void publish() noexcept;

    std::array<HeldNote, maxNotes> held {};
    int numHeld = 0;
};
} // namespace quarlow
