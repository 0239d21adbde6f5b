#pragma once

#include "ModMatrixTypes.h"

#include <array>
#include <atomic>

namespace quarlow::dsp
{
// What the modulation is doing right now, for the editor's indicators: the 17 source values
// as the matrix used them, what each of the eight slots contributed, and the filter envelope.
// Written by the audio thread at the end of each rendered chunk (the values of its last
// sample) while the voice sounds, read by the message thread; display only, so neighbouring
// chunks may mix.
struct LiveModulationValues
{
    static constexpr int numValues = 26;
    static constexpr int firstSlot = numModSources; // 17..24
    static constexpr int filterEnvelope = 25;

    std::array<std::atomic<float>, numValues> values {};

    float get (int index) const noexcept { return values[(std::size_t) index].load (std::memory_order_relaxed); }
    void set (int index, float value) noexcept { values[(std::size_t) index].store (value, std::memory_order_relaxed); }

    void clear() noexcept
    {
        for (auto& v : values)
            v.store (0.0f, std::memory_order_relaxed);
    }
};

static_assert (std::atomic<float>::is_always_lock_free);
} // namespace quarlow::dsp
