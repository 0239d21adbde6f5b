#pragma once

#include "processor/perform/PerformState.h"

#include <array>

namespace quarlow
{
// The pattern's values at one moment, held off the atomics: what an undo step puts back.
struct PatternSnapshot
{
    struct Step
    {
        int note = -1;
        int flags = 0;
        float velocity = PatternStep::defaultVelocity;

        bool operator== (const Step& other) const noexcept
        {
            return note == other.note && flags == other.flags && velocity == other.velocity;
        }
        bool operator!= (const Step& other) const noexcept { return ! operator== (other); }
    };

    int length = 16;
    std::array<Step, maxPatternSteps> steps {};

    // Relaxed reads, as every reader of the pattern does; message thread.
    static PatternSnapshot capture (const PerformState& state) noexcept;
};

// Writes one step's values as the pattern's own setters do: each field a relaxed atomic store,
// so the sequencer reads it as it reads any edit.
void storePatternStep (PerformState& state, int index, const PatternSnapshot::Step& step) noexcept;
} // namespace quarlow
