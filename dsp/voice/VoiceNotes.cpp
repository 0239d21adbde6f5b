// Note on, note off, glide and the voice reset.
#include "Voice.h"

#include <algorithm>
#include <cmath>

namespace quarlow::dsp
{
namespace
{
using P = VoiceParam;

// The octave choices -2..+2 (params::octave) are indices 0..4; without the parameter nothing is added.
int octaveShift (const VoiceParameters& parameters) noexcept
{
    // With the parameter bound, index 3 gives 12 * (3 - 2) = +12 semitones and index 0 gives -24.
    // The isBound test is needed because an unbound choice is read from the fallback 0, which
    // stands for the lowest octave.
    return parameters.isBound (P::octave) ? 12 * (parameters.choice (P::octave) - 2) : 0;
}
} // namespace

void Voice::noteOn (int note, float newVelocity, bool legato) noexcept
{
    // Sampled before any envelope is triggered below, since ampEnvelope.noteOn() would make the
    // voice look active to the later tests.
    const bool wasIdle = ! ampEnvelope.isActive();
    currentNote = note;

    // The clamp follows the octave shift: note 120 raised by 24 is 144 and becomes 127, which
    // keeps key within 0..1.
    const float t = static_cast<float> (std::clamp (note + octaveShift (parameters), 0, 127));
    targetNote = t;
    // A sounding voice keeps glideNote, so its pitch slides from wherever it is now.
    if (wasIdle)
        glideNote = t;

    // std::clamp would pass NaN through, so non-finite velocities are caught first and play at
    // full level.
    velocity = std::isfinite (newVelocity) ? std::clamp (newVelocity, 0.0f, 1.0f) : 1.0f;
    key = t / 127.0f;
    noteRandom = 2.0f * noteRandomGenerator.nextFloat() - 1.0f;

    const auto scale = [this] (P sensitivity) noexcept
    {
        // Sensitivity 0 gives 1 whatever the velocity, and sensitivity 1 gives the velocity
        // itself. Velocity 0.5 at sensitivity 0.5 gives 1 - 0.5 * 0.5 = 0.75.
        return 1.0f + (velocity - 1.0f) * std::clamp (parameters.get (sensitivity), 0.0f, 1.0f);
    };
    filterVelocityScale = scale (P::velToFilterEnv);
    driveVelocityScale = scale (P::velToDrive);
    ampVelocityScale = scale (P::velToAmpEnv);

    updateGlideCoefficient();

    if (! legato)
    {
        const int phaseMode = parameters.choice (P::phaseMode);
        // Mode 1 restarts only from idle, mode 2 on every non-legato note; otherwise the
        // oscillators run on.
        const bool restart = (phaseMode == 1 && wasIdle) || phaseMode == 2;
        if (restart)
        {
            const float phase = (parameters.get (P::osc2PhaseOffset) + osc2PhaseModulation) / 360.0f;
            // Subtracting the floor wraps negative offsets too: -90 degrees is -0.25 of a cycle
            // and becomes 0.75.
            const float fraction = phase - std::floor (phase);
            oscillators[osc1Left].restartPhase (0.0f);
            oscillators[osc1Right].restartPhase (0.0f);
            oscillators[osc2Left].restartPhase (fraction);
            oscillators[osc2Right].restartPhase (fraction);
            for (auto& sub : subs)
                sub.restartPhase();
        }

        if (restart || parameters.choice (P::lfo1Retrig) == 1)
            restartLfo();
    }

    applyDiscreteSettingsAtNoteOn();
    noteStartedSinceChunk = true;

    if (wasIdle)
    {
        snapSmoothers();
        fadeRemaining = fadeLength;
    }

    // A legato note changes pitch and velocity scaling but leaves the envelopes at their current
    // stage.
    if (! legato)
    {
        for (auto& envelope : pairDcwEnvelopes)
            envelope.noteOn();
        for (auto* envelope : { &dcwEnvelopeA, &dcwEnvelopeB, &filterEnvelope, &ampEnvelope })
            envelope->noteOn();
    }
}

void Voice::noteOff() noexcept
{
    for (auto& envelope : pairDcwEnvelopes)
        envelope.noteOff();
    for (auto* envelope : { &dcwEnvelopeA, &dcwEnvelopeB, &filterEnvelope, &ampEnvelope })
        envelope->noteOff();
    // Only the held note is cleared; targetNote and key stay, so the release keeps its pitch.
    currentNote = -1;
}

void Voice::updateGlideCoefficient() noexcept
{
    const float g = std::min (parameters.get (P::glideTime), 2.0f);
    // One-pole coefficient with g as time constant: stepped at baseRate, about 37% of the distance
    // remains after g seconds. For 48000 and 0.1 it is about 0.000208. Zero glide skips the
    // division and yields 1, a jump straight to the target.
    glideCoefficient = g > 0.0f ? static_cast<float> (1.0 - std::exp (-1.0 / (baseRate * static_cast<double> (g)))) : 1.0f;
}

void Voice::reset() noexcept
{
    voiceClock = 0;
    envelopeSetupLatched = false;
    noteStartedSinceChunk = envelopeTimesFollowNote = false;
    for (auto& osc : oscillators)
        osc.reset();
    for (auto& envelope : pairDcwEnvelopes)
        envelope.reset();
    skippedPairs = {};
    for (auto& sub : subs)
        sub.reset();
    for (auto& dc : preFilterDcBlockers)
        dc.reset();
    for (auto& set : sets)
    {
        for (auto& shaper : set.drives)
            shaper.reset();
        for (auto& filter : set.filters)
            filter.reset();
    }
    for (auto& pair : characterStages)
        for (auto& stage : pair)
            stage.reset();
    for (auto& n : noise)
        n.reset();
    for (auto* hp : { &postNoiseHighPasses[0], &postNoiseHighPasses[1], &preNoiseHighPasses[0], &preNoiseHighPasses[1],
                      &outputDcBlockers[0], &outputDcBlockers[1], &monoLowHighPass })
        hp->reset();
    for (auto& mbd : multibandDrives)
        mbd.reset();
    for (auto& fx : modFx)
        fx.reset();
    for (auto& eq : postEqs)
        eq.reset();
    feedbackSignals = {};

    for (auto* envelope : { &ampEnvelope, &filterEnvelope, &dcwEnvelopeA, &dcwEnvelopeB })
        envelope->reset();
    for (auto& cache : envelopeCaches)
        cache.invalidate();

    lfo.reset();
    decimator.reset();

    // Each routing snaps to the value it already holds, so the selection survives the reset.
    for (auto* routing : { &drivePosition, &subRouting, &feedbackPosition })
        routing->snap (routing->current);
    fadeRemaining = 0;

    lfoRateOffset = lfoDepthOffset = 0.0f;
    osc2PhaseModulation = 0.0f;
    envelopeTimeModulation.fill (0.0f);

    glideNote = targetNote = 0.0f;
    glideCoefficient = 1.0f;
    velocity = 1.0f;
    key = 0.5f;
    filterVelocityScale = driveVelocityScale = ampVelocityScale = 1.0f;

    drift.reset();
    currentNote = -1;

    // Restoring the same seed makes the per-note random values repeat identically after every
    // reset.
    noteRandomGenerator.setSeed (noteRandomSeed);
    smoothRandom.reset();
    noteRandom = 0.0f;
    beatPhase = 0.0f;

    liveValues.clear();
}
} // namespace quarlow::dsp
