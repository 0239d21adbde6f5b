#include "PerformanceGenerator.h"
#include "Arpeggiator.h"
#include "PatternSequencer.h"
#include "PerformEventWriter.h"
#include "PerformState.h"
#include "SyncDivision.h"

#include <algorithm>
#include <cmath>

namespace quarlow
{
namespace
{
// The preview loop plays the written pattern whatever the playback mode; stopping it gives the
// mode back.
int effectiveMode (const PerformState& s) noexcept
{
    if (s.previewLoop.load (std::memory_order_relaxed))
        return PerformState::sequencer;
    return s.performMode;
}

// Non-negative remainder of a whole number held in a double, safe for any host position.
int wrapIndex (double wholeNumber, int length) noexcept
{
    double r = std::fmod (wholeNumber, static_cast<double> (length));
    if (! std::isfinite (r)) // a position too large to hold a whole number of steps
        return 0;
    if (r < 0.0)
        r += length;
    return std::clamp (static_cast<int> (r), 0, length - 1);
}

// On the block in which the host's transport starts, the running generator lines up with the
// host's division grid: the step in progress becomes the current one and the next step falls
// on the next division boundary.
void alignToHost (PerformState& s, int mode) noexcept
{
    const bool transportStarts = s.hostPlaying && ! s.wasHostPlaying;
    s.wasHostPlaying = s.hostPlaying;
    if (! transportStarts || ! std::isfinite (s.ppqPosition))
        return;

    const double beats = syncDivisionBeats (mode == PerformState::arpeggiator ? s.arpDivision : s.patternDivision);
    if (! (beats > 0.0))
        return;

    const double stepSamples = s.sampleRate * 60.0 / s.bpm * beats;
    const double x = s.ppqPosition / beats;
    if (! std::isfinite (x)) // a position beyond any song: no grid to line up with
        return;
    const double k = std::floor (x);
    const double sinceBoundary = (x - k) * stepSamples;
    const int length = s.loopLength();

    // A boundary that falls on this block's first sample starts its own step now, so a
    // transport start on the beat plays the step on that beat instead of skipping it.
    const bool onBoundary = sinceBoundary < 1.0;
    const double nextStep = onBoundary ? k : k + 1.0;
    double toNextStep = onBoundary ? 0.0 : stepSamples * (1.0 - (x - k));
    // Host positions carry rounding noise; a boundary a hair short of a whole sample is on it.
    if (const double whole = std::round (toNextStep); std::abs (toNextStep - whole) < 1.0e-6)
        toNextStep = whole;
    s.arpSwingPhase = wrapIndex (nextStep, 2);
    // A swung arpeggio plays its off-beat step late by the swing, as it does while running: on
    // the straight boundary, the short gap after it would pull every later beat early.
    if (mode == PerformState::arpeggiator && s.arpSwingPhase == 1)
        toNextStep += stepSamples * s.arpSwing * 0.5;
    s.samplesToNextStep = toNextStep;
    s.stepIndex = wrapIndex (nextStep - 1.0, length);
    // The playhead shows a pattern step only while the pattern plays.
    if (mode == PerformState::sequencer && s.running)
        s.currentStep.store (wrapIndex (k, length), std::memory_order_relaxed);
}
} // namespace

int generatePerformEvents (PerformState& s, int n, const HeldNote* held, int heldCount,
                           PerformEventBlock& events) noexcept
{
    PerformEventWriter out (events);
    return generatePerformEvents (s, n, held, heldCount, out);
}

int generatePerformEvents (PerformState& s, int n, const HeldNote* held, int heldCount,
                           PerformEventWriter& out) noexcept
{
    if (n < 1)
        return out.count();

    const int count = held != nullptr ? std::clamp (heldCount, 0, 128) : 0;

    const int mode = effectiveMode (s);
    if (mode != s.lastMode)
    {
        out.stopSoundingNote (s, 0);
        resetPerformRuntime (s);
        s.lastMode = mode;
    }

    if (mode == PerformState::off)
    {
        out.stopSoundingNote (s, 0);
        s.currentStep.store (-1, std::memory_order_relaxed);
        s.currentNote.store (-1, std::memory_order_relaxed);
        s.wasHostPlaying = s.hostPlaying;
        return out.count();
    }

    alignToHost (s, mode);

    if (mode == PerformState::sequencer)
        runSequencerBlock (s, out, n, held, count);
    else if (mode == PerformState::arpeggiator)
        runArpeggiatorBlock (s, out, n, held, count);

    s.currentNote.store (s.soundingNote, std::memory_order_relaxed);
    return out.count();
}
} // namespace quarlow
