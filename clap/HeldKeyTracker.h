#pragma once

#include <array>
#include <cstdint>

// The keys the host has started and not yet ended, per MIDI channel, so that the host's wildcard
// note-off (key -1) and its chokes can be turned into note-offs for the keys actually held.
// Audio thread only; no allocation.
class HeldKeyTracker
{
public:
    static constexpr int numChannels = 16;
    static constexpr int numKeys = 128;

    void noteOn (int channel, int key) noexcept;
    void noteOff (int channel, int key) noexcept;
    void clear() noexcept;

    bool isHeld (int channel, int key) const noexcept;
    bool anyHeld() const noexcept;

    // Forgets every held key that matches (-1 matches every channel or every key) and calls
    // release (channel, key) for each, channels then keys in ascending order.
    template <typename Release>
    void releaseMatching (int channel, int key, Release&& release) noexcept
    {
        for (int c = 0; c < numChannels; ++c)
        {
            if (channel >= 0 && c != channel)
                continue;
            for (int k = 0; k < numKeys; ++k)
            {
                if ((key >= 0 && k != key) || ! isHeld (c, k))
                    continue;
                noteOff (c, k);
                release (c, k);
            }
        }
    }

private:
    static bool valid (int channel, int key) noexcept
    {
        return channel >= 0 && channel < numChannels && key >= 0 && key < numKeys;
    }

    std::array<std::array<std::uint64_t, 2>, numChannels> held {};
};
