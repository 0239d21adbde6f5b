#include "PatternSequencer.h"
#include "DueSteps.h"
#include "PerformEventWriter.h"
#include "PerformState.h"
#include "ScaleQuantiser.h"
#include "SyncDivision.h"

#include <algorithm>
#include <cmath>

namespace quarlow
{
namespace
{
constexpr float velocityScaleWithoutKeys = 0.85f;

struct StepValues
{
    int note;
    int flags;
    float velocity;
};

StepValues readStep (const PatternStep& step) noexcept
{
    StepValues v { step.note.load (std::memory_order_relaxed), step.flags.load (std::memory_order_relaxed),
                   step.velocity.load (std::memory_order_relaxed) };
    if (! std::isfinite (v.velocity))
        v.velocity = PatternStep::defaultVelocity;
    return v;
}
} // namespace

void runSequencerBlock (PerformState& s, PerformEventWriter& out, int n, const HeldNote* held, int count) noexcept
{
    const bool keysHeld = count > 0 && held != nullptr;
    const int top = keysHeld ? std::clamp (held[count - 1].note, 0, 127) : -1;
    float topVelocity = velocityScaleWithoutKeys;
    if (keysHeld && std::isfinite (held[count - 1].velocity))
        topVelocity = held[count - 1].velocity;
    const int heldCount = keysHeld ? count : 0;

    const bool wasRunning = s.running;
    // "Latch" keeps a pattern that keys played; one only the preview loop played stops with it.
    const bool keepPlaying = s.previewLoop.load (std::memory_order_relaxed) || keysHeld
                             || (s.holdReleaseMode == PerformState::releaseLatch && s.running && s.latchedByKeys);

    if (keepPlaying)
    {
        if (! s.running)
        {
            // The first step sounds one step after the start.
            s.running = true;
            s.stepIndex = -1;
            s.finishCounter = 0;
            s.samplesToNextStep = syncStepSamples (s.patternDivision, s.sampleRate, s.bpm);
        }
    }
    else if (s.running)
    {
        if (s.holdReleaseMode != PerformState::releaseFinishLoop)
        {
            out.stopSoundingNote (s, 0);
            s.running = false;
        }
        else if (s.finishCounter == 0)
        {
            // Released before the first step: the whole loop still has to play, step 0 included.
            s.finishCounter = s.loopLength() + (s.stepIndex < 0 ? 1 : 0);
        }
    }

    const bool keyPressed = top >= 0 && top != s.lastTriggerNote && heldCount >= s.lastHeldCount;
    if (s.retrigger && wasRunning && s.running && keyPressed)
    {
        // Step 0 sounds at the start of this block.
        out.stopSoundingNote (s, 0);
        s.stepIndex = -1;
        s.samplesToNextStep = 0.0;
        s.finishCounter = 0;
        s.currentStep.store (-1, std::memory_order_relaxed);
    }

    if (s.running)
        runPattern (s, out, n, top >= 0 ? top - s.patternRoot : 0, topVelocity, keepPlaying);

    s.latchedByKeys = s.running && (keysHeld || s.latchedByKeys);
    s.lastHeldCount = heldCount;
    s.lastTriggerNote = top;
}

void runPattern (PerformState& s, PerformEventWriter& out, int n, int transpose, float velocityScale,
                 bool startAgainAfterFinish) noexcept
{
    const double stepSamples = syncStepSamples (s.patternDivision, s.sampleRate, s.bpm);
    if (! (stepSamples >= 1.0))
        return;

    walkDueSteps (s.samplesToNextStep, n, [&] (int offset) -> std::optional<double>
    {
        const int previous = s.stepIndex;
        s.stepIndex = (std::max (s.stepIndex, -1) + 1) % s.loopLength();

        if (s.finishCounter > 0)
        {
            --s.finishCounter;
            const bool wrapped = s.stepIndex == 0 && previous != -1;
            if (s.finishCounter <= 0 || wrapped)
            {
                // The step that ends the loop does not sound; the playhead keeps the last one played.
                out.stopSoundingNote (s, offset);
                if (startAgainAfterFinish)
                {
                    // A key held through the end starts the pattern again right here, as a key
                    // starts it: step 0 one step later. At this sample, not at the next block's
                    // start, so the restart does not move with the host's block size.
                    s.stepIndex = -1;
                    s.finishCounter = 0;
                    return stepSamples;
                }
                s.running = false;
                return std::nullopt;
            }
        }
        s.currentStep.store (s.stepIndex, std::memory_order_relaxed);

        const auto step = readStep (s.steps[static_cast<size_t> (s.stepIndex)]);
        if (step.note < 0)
        {
            out.stopSoundingNote (s, offset);
        }
        else
        {
            // The stored note is unbounded; limit it before transposing so the sum cannot overflow.
            const int note = quantiseToScale (std::min (step.note, 127) + transpose, s.keyRoot, s.scaleMask);
            const float accent = (step.flags & PatternStep::accentFlag) != 0 ? 1.5f : 1.0f;
            const float velocity = std::clamp (step.velocity * velocityScale * accent, 0.05f, 1.0f);
            const bool tiedToSoundingNote = (step.flags & PatternStep::tieFlag) != 0 && note == s.soundingNote;
            if (! tiedToSoundingNote)
                out.startNote (s, offset, note, velocity);
        }
        return stepSamples;
    });
}
} // namespace quarlow
