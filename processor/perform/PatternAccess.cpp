/*
 * Gives bounds-checked access to the pattern atomics that the sequencer reads while it plays.
 * Getters answer a fixed fallback for a step outside the pattern, and setters clamp or ignore bad
 * input. Each atomic is accessed on its own, so an edit is not one indivisible change.
 */
#include "PatternAccess.h"
#include "PerformState.h"

#include <algorithm>
#include <cmath>

namespace quarlow
{
namespace
{
constexpr bool isStep (int step) noexcept { return step >= 0 && step < maxPatternSteps; }
constexpr auto relaxed = std::memory_order_relaxed;
} // namespace

int getPatternLength (const PerformState& s) noexcept { return s.patternLength.load (relaxed); }

void setPatternLength (PerformState& s, int steps) noexcept
{
    // At least one step always remains, whatever length is asked for.
    s.patternLength.store (std::clamp (steps, 1, maxPatternSteps), relaxed);
}

int getPatternStepNote (const PerformState& s, int step) noexcept
{
    return isStep (step) ? s.steps[static_cast<size_t> (step)].note.load (relaxed) : -1;
}

int getPatternStepFlags (const PerformState& s, int step) noexcept
{
    return isStep (step) ? s.steps[static_cast<size_t> (step)].flags.load (relaxed) : 0;
}

float getPatternStepVelocity (const PerformState& s, int step) noexcept
{
    return isStep (step) ? s.steps[static_cast<size_t> (step)].velocity.load (relaxed) : PatternStep::defaultVelocity;
}

void setPatternStep (PerformState& s, int step, int note, bool tie, bool accent, float velocity) noexcept
{
    if (! isStep (step))
        return;
    // The finite test comes first because clamp would let a NaN through; infinities also become
    // the default.
    const float stored = std::isfinite (velocity) ? std::clamp (velocity, 0.0f, 1.0f) : PatternStep::defaultVelocity;
    // Accent and tie together store 3, a tie alone 1.
    const int flags = (accent ? PatternStep::accentFlag : 0) | (tie ? PatternStep::tieFlag : 0);
    s.steps[static_cast<size_t> (step)].store (note, flags, stored);
}

void clearPattern (PerformState& s) noexcept
{
    // Steps are emptied one by one, so a running sequencer may still play later steps that are not
    // yet cleared.
    for (auto& step : s.steps)
        step.clear();
}

int getCurrentPatternStep (const PerformState& s) noexcept { return s.currentStep.load (relaxed); }
int getCurrentPerformNote (const PerformState& s) noexcept { return s.currentNote.load (relaxed); }

bool isPreviewLoopEnabled (const PerformState& s) noexcept { return s.previewLoop.load (relaxed); }
void setPreviewLoopEnabled (PerformState& s, bool on) noexcept { s.previewLoop.store (on, relaxed); }
} // namespace quarlow
