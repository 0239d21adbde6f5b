/*
 * Brings the generators' shared state to known values: idle, prepared for a sample rate, or
 * carrying a block's tempo and transport. Preparing stores the rate and then resets, so no
 * countdown in samples survives from an earlier rate.
 */
#include "PerformState.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace quarlow
{
int PerformState::loopLength() const noexcept
{
    // A stored 0 gives 1 and 500 gives 128, so the result can divide and stays within the step
    // array.
    return std::clamp (patternLength.load (std::memory_order_relaxed), 1, maxPatternSteps);
}

// Keeps lastMode, the settings, tempo and transport; the generator stores lastMode itself after a
// mode change.
void resetPerformRuntime (PerformState& s) noexcept
{
    s.running = false;
    s.stepIndex = -1;
    s.samplesToNextStep = 0.0;
    s.soundingNote = -1;
    s.soundingNoteSent = false;
    s.gateCountdown = -1;
    s.arpIndex = 0;
    s.arpDirection = 1;
    s.arpOctave = 0;
    s.arpSwingPhase = 0;
    s.finishCounter = 0;
    s.latchedByKeys = false;
    s.lastTriggerNote = -1;
    s.lastHeldCount = 0;
    // A new generator rather than setSeed, which looks at the framework's shared generator (a
    // static made on first use) to guard it.
    s.random = juce::Random (arpRandomSeed);
    s.currentStep.store (-1, std::memory_order_relaxed);
    s.currentNote.store (-1, std::memory_order_relaxed);
}

void preparePerformState (PerformState& s, double sampleRate) noexcept
{
    // Finiteness is tested first because max alone would let infinity or NaN through.
    s.sampleRate = std::isfinite (sampleRate) ? std::max (sampleRate, 1.0) : 48000.0;
    resetPerformRuntime (s);
}

void setPerformTransport (PerformState& s, double bpm, double ppqPosition, bool hostPlaying) noexcept
{
    if (std::isfinite (bpm))
        s.bpm = static_cast<float> (std::clamp (bpm, 20.0, 1.0e6));
    s.ppqPosition = std::isfinite (ppqPosition) ? ppqPosition : std::numeric_limits<double>::quiet_NaN();
    s.hostPlaying = hostPlaying;
}
} // namespace quarlow
