/*
 * Copies the live pattern's atomics into plain values and writes single steps back.
 */
#include "PatternSnapshot.h"

namespace quarlow
{
PatternSnapshot PatternSnapshot::capture (const PerformState& state) noexcept
{
    constexpr auto relaxed = std::memory_order_relaxed;
    PatternSnapshot snapshot;
    snapshot.length = state.patternLength.load (relaxed);
    for (size_t i = 0; i < snapshot.steps.size(); ++i)
        snapshot.steps[i] = { state.steps[i].note.load (relaxed), state.steps[i].flags.load (relaxed),
                              state.steps[i].velocity.load (relaxed) };
    return snapshot;
}

void storePatternStep (PerformState& state, int index, const PatternSnapshot::Step& step) noexcept
{
    // Indices outside the pattern are ignored; the test comes before the cast, which would turn -1
    // into a huge index.
    if (index >= 0 && index < maxPatternSteps)
        state.steps[static_cast<size_t> (index)].store (step.note, step.flags, step.velocity);
}
} // namespace quarlow
