/*
 * Keeps a phase in cycles that grows by a per-sample increment, worked out from either a rate in
 * Hz or a tempo and a beat length. The controls come in through update, which ends in a new
 * increment; each processed sample then reads the shape and advances. A tempo given to setTempo
 * reaches the increment only when update, updateSyncedIncrement or prepare next recomputes it.
 */
#include "Lfo.h"
#include "dsp/maths/EngineClones.h"

#include "dsp/maths/DspMath.h"
#include "dsp/maths/TrigMath.h"
#include "LfoShapeValue.h"
#include "LfoSyncDivisions.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace quarlow::dsp
{
void Lfo::prepare (double newSampleRate) noexcept
{
    sampleRate = (std::isfinite (newSampleRate) && newSampleRate > 0.0) ? newSampleRate : 44100.0;
    inverseSampleRate = 1.0 / sampleRate;
    phase = 0.0;
    heldValue = 0.0f;
    random.setSeed (0xc0ffee);
    computeIncrement();
    random.setSeed (0x10f010f);
}

void Lfo::reset() noexcept
{
    phase = 0.0;
    heldValue = 0.0f;
    if (shape == LfoShape::sampleAndHold)
        heldValue = drawHeldValue();
}

void Lfo::setTempo (float bpm) noexcept
{
    tempo = (std::isfinite (bpm) && bpm > 0.0f) ? bpm : 120.0f;
}

int Lfo::divisionIndexForKnob (float knobPosition) noexcept
{
    const float c = knobPosition > 0.0f ? std::min (knobPosition, 1.0f) : 0.0f; // NaN reads as 0
    // Rounds to the nearest of ten steps, halves upward: 0.5 gives 4.5, then index 5, the 1/8
    // division.
    return std::clamp (static_cast<int> (std::round (c * 9.0f)), 0, static_cast<int> (lfoSyncDivisions.size()) - 1);
}

void Lfo::update (float modulatedRate, float knobPosition, float phaseOffsetDegrees, int shapeChoice, int syncChoice) noexcept
{
    if (std::isfinite (modulatedRate))
        rate = std::clamp (modulatedRate, minRate, maxRate);

    const auto& division = lfoSyncDivisions[static_cast<std::size_t> (divisionIndexForKnob (knobPosition))];
    beatsPerCycle = std::clamp (division.beats, minBeats, maxBeats);

    const auto newShape = static_cast<LfoShape> (std::clamp (shapeChoice, 0, 3));
    if (newShape != shape && newShape == LfoShape::sampleAndHold)
        heldValue = drawHeldValue();
    shape = newShape;

    sync = syncChoice == 1;
    computeIncrement();

    if (std::isfinite (phaseOffsetDegrees))
        phaseOffset = phaseOffsetDegrees * 0.017453292f * 0.15915494f; // degrees to cycles
}

void Lfo::updateSyncedIncrement() noexcept
{
    computeIncrement();
}

double Lfo::syncedCyclesPerSecond (float bpm, float beats) noexcept
{
    // 120 BPM is 2 beats a second, so a cycle of 0.5 beats gives 4 cycles per second.
    return beats > 0.0f ? (static_cast<double> (bpm) / 60.0) / static_cast<double> (beats) : 0.0;
}

void Lfo::computeIncrement() noexcept
{
    if (sync)
        increment = syncedCyclesPerSecond (tempo, beatsPerCycle) * inverseSampleRate;
    else
        increment = static_cast<double> (rate) * inverseSampleRate;
}

QUARLOW_ENGINE_CLONES float Lfo::process() noexcept { return processInline(); }

void Lfo::wrapPhase() noexcept
{
    // Taking off the floor, not 1, brings the phase below 1 even after an increment of several
    // cycles.
    phase -= std::floor (phase);
    if (shape == LfoShape::sampleAndHold)
        heldValue = drawHeldValue();
}
} // namespace quarlow::dsp
