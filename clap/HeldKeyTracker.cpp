/*
 * Stores held keys as two 64-bit words per channel, with note ids in a separate table. The bit
 * alone decides whether a key is held; an id is read only through that test.
 */
#include "HeldKeyTracker.h"

#include <cstddef>

namespace
{
// The word is key >> 6 and the bit key & 63: key 69 is bit 5 of word 1.
std::uint64_t bitFor (int key) noexcept { return std::uint64_t { 1 } << (key & 63); }
} // namespace

HeldKeyTracker::HeldKeyTracker() noexcept
{
    for (auto& channel : noteIds)
        channel.fill (-1);
}

void HeldKeyTracker::noteOn (int channel, int key, std::int32_t noteId) noexcept
{
    if (! valid (channel, key))
        return;
    held[static_cast<std::size_t> (channel)][static_cast<std::size_t> (key >> 6)] |= bitFor (key);
    // A repeated note-on for a held key replaces its id, and every negative id is stored as -1.
    noteIds[static_cast<std::size_t> (channel)][static_cast<std::size_t> (key)] = noteId < 0 ? -1 : noteId;
}

void HeldKeyTracker::noteOff (int channel, int key) noexcept
{
    if (valid (channel, key))
        held[static_cast<std::size_t> (channel)][static_cast<std::size_t> (key >> 6)] &= ~bitFor (key);
}

// The ids may stay behind, since noteIdOf checks the held bit first.
void HeldKeyTracker::clear() noexcept { held = {}; }

bool HeldKeyTracker::isHeld (int channel, int key) const noexcept
{
    return valid (channel, key) && (held[static_cast<std::size_t> (channel)][static_cast<std::size_t> (key >> 6)] & bitFor (key)) != 0;
}

std::int32_t HeldKeyTracker::noteIdOf (int channel, int key) const noexcept
{
    return isHeld (channel, key) ? noteIds[static_cast<std::size_t> (channel)][static_cast<std::size_t> (key)] : -1;
}

bool HeldKeyTracker::anyHeld() const noexcept
{
    for (const auto& channel : held)
        if ((channel[0] | channel[1]) != 0)
            return true;
    return false;
}
