#pragma once

#include <atomic>

namespace quarlow
{
// One step of the pattern. The editor rewrites steps while the sequencer plays them, so each
// field is its own relaxed atomic word; a step read mid-edit may mix old and new fields.
struct PatternStep
{
    static constexpr int tieFlag = 1;    // hold the note into this step when it is the same note
    static constexpr int accentFlag = 2; // velocity x 1.5
    static constexpr float defaultVelocity = 0.72f;

    std::atomic<int> note { -1 }; // negative: a rest
    std::atomic<int> flags { 0 };
    std::atomic<float> velocity { defaultVelocity };

    void store (int newNote, int newFlags, float newVelocity) noexcept
    {
        note.store (newNote, std::memory_order_relaxed);
        flags.store (newFlags, std::memory_order_relaxed);
        velocity.store (newVelocity, std::memory_order_relaxed);
    }

    void clear() noexcept { store (-1, 0, defaultVelocity); }
};
} // namespace quarlow
