#pragma once

#include <array>
#include <cstdint>
#include <type_traits>

// The keys the host has started and not yet ended, per MIDI channel, so that the host's wildcard
// note-off (key -1) and its chokes can be turned into note-offs for the keys actually held. Each
// key keeps the note id its note-on carried (-1 for none): a host may end a note by its id alone.
// Audio thread only; no allocation.
class HeldKeyTracker
{
public:
    static constexpr int numChannels = 16;
    static constexpr int numKeys = 128;

    HeldKeyTracker() noexcept;

    void noteOn (int channel, int key, std::int32_t noteId = -1) noexcept;
    void noteOff (int channel, int key) noexcept;
    void clear() noexcept;

    bool isHeld (int channel, int key) const noexcept;
    bool anyHeld() const noexcept;
    // The id the held key's note-on carried; -1 for none, or when the key is not held.
    std::int32_t noteIdOf (int channel, int key) const noexcept;

    // For every held key that matches (-1 matches every channel, every key or every note id),
    // channels then keys in ascending order: calls release (channel, key), the key still held
    // during the call, then forgets the key. A release that answers false (its note-off could
    // not be delivered) leaves the key held.
    template <typename Release>
    void releaseMatching (int channel, int key, Release&& release, std::int32_t noteId = -1) noexcept
    {
        for (int c = 0; c < numChannels; ++c)
        {
            if (channel >= 0 && c != channel)
                continue;
            for (int k = 0; k < numKeys; ++k)
            {
                if ((key >= 0 && k != key) || ! isHeld (c, k) || (noteId >= 0 && noteIdOf (c, k) != noteId))
                    continue;
                if constexpr (std::is_same_v<std::invoke_result_t<Release&, int, int>, bool>)
                {
                    if (! release (c, k))
                        continue;
                }
                else
                {
                    release (c, k);
                }
                noteOff (c, k);
            }
        }
    }

private:
    static bool valid (int channel, int key) noexcept
    {
        return channel >= 0 && channel < numChannels && key >= 0 && key < numKeys;
    }

    std::array<std::array<std::uint64_t, 2>, numChannels> held {};
    std::array<std::array<std::int32_t, numKeys>, numChannels> noteIds {};
};
