/*
 * Keeps the held keys in press order in a plain array, compacting it on removal. Every change that
 * alters the array ends in publish, which rebuilds the atomic mask and newest note that isHeld and
 * the editor read.
 */
#include "HeldNoteStack.h"

namespace quarlow
{
namespace
{
bool isValidNote (int note) noexcept { return note >= 0 && note < HeldNoteStack::maxNotes; }
} // namespace

int HeldNoteStack::push (int note, float velocity) noexcept
{
    const int previousCount = numHeld;
    if (! isValidNote (note))
        return previousCount;

    // Dropping the earlier entry keeps notes unique, so the array cannot overflow. This publishes
    // too: a reader may briefly see a re-pressed note as released.
    remove (note);
    if (numHeld < maxNotes)
        held[static_cast<std::size_t> (numHeld++)] = { note, velocity };
    publish();
    return previousCount;
}

void HeldNoteStack::remove (int note) noexcept
{
    int kept = 0;
    for (int i = 0; i < numHeld; ++i)
        if (held[static_cast<std::size_t> (i)].note != note)
            held[static_cast<std::size_t> (kept++)] = held[static_cast<std::size_t> (i)];
    numHeld = kept;
    publish();
}

void HeldNoteStack::clear() noexcept
{
    numHeld = 0;
    publish();
}

bool HeldNoteStack::isHeld (int note) const noexcept
{
    if (! isValidNote (note))
        return false;
    return (heldNoteMask[note / 64].load (std::memory_order_relaxed) >> (note % 64)) & 1u;
}

void HeldNoteStack::publish() noexcept
{
    std::uint64_t words[2] {};
    for (int i = 0; i < numHeld; ++i)
    {
        // Only push adds entries, after its range check, so n indexes both words validly: note 64
        // sets bit 0 of word 1.
        const int n = held[static_cast<std::size_t> (i)].note;
        words[n / 64] |= std::uint64_t { 1 } << (n % 64);
    }
    heldNoteMask[0].store (words[0], std::memory_order_relaxed);
    heldNoteMask[1].store (words[1], std::memory_order_relaxed);
    lastHeldNote.store (numHeld > 0 ? newest().note : -1, std::memory_order_relaxed);
}
} // namespace quarlow
