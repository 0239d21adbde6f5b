#pragma once

#include "LfoShape.h"
#include "LfoShapeValue.h"

#include <cmath>
#include <cstdint>

#include <juce_core/juce_core.h>

namespace quarlow::dsp
{
// LFO 1: four shapes, free-running in Hz or synced to a tempo division. Runs at the host rate.
// Phase and increment are double precision: in float, slow rates and long synced cycles
// drift against the tempo (a 1/1 cycle at 96 kHz runs 0.17 % long, a fifth of a beat per
// minute at 120 BPM) and the slowest rates stall.
class Lfo
{
public:
    static constexpr float minRate = 0.001f;
    static constexpr float maxRate = 200.0f;
    static constexpr float minBeats = 0.03125f;
    static constexpr float maxBeats = 16.0f;

    // Phase and held value 0; the increment follows the stored rate or division.
    void prepare (double sampleRate) noexcept;

    // Restart: phase 0, held value 0, and a fresh held value at once for sample-and-hold.
    void reset() noexcept;

    // Beats per minute; a non-positive (or non-finite) tempo means 120.
    void setTempo (float bpm) noexcept;

    // The per-sample update from the controls:
    // - modulatedRate: Hz, clamped to [minRate, maxRate]; used when not synced;
    // - knobPosition: the unmodulated rate knob in normalised 0..1 units; picks the division;
    // - phaseOffsetDegrees: shifts the read-out, not the running phase;
    // - shapeChoice: clamped to 0..3; switching to sample-and-hold draws a new value at once;
    // - syncChoice: synced when it equals 1.
    void update (float modulatedRate, float knobPosition, float phaseOffsetDegrees, int shapeChoice, int syncChoice) noexcept;

    // Recomputes the increment from tempo and division (synced) or from the rate.
    void updateSyncedIncrement() noexcept;

    // This sample's value (-1..1) at phase + offset; then the phase advances.
    float process() noexcept;
    // The same, inline, for the voice's control loop.
    __attribute__ ((always_inline)) float processInline() noexcept
    {
        const double shifted = phase + static_cast<double> (phaseOffset);
        // The phase and a finite offset keep the sum within a few cycles: its floor is the
        // truncation, one less below zero, without the library's call (SSE2 has no rounding
        // instruction).
        double whole;
        if (std::abs (shifted) < 1.0e15)
        {
            whole = static_cast<double> (static_cast<std::int64_t> (shifted));
            whole -= whole > shifted ? 1.0 : 0.0;
        }
        else
        {
            whole = std::floor (shifted);
        }
        const auto q = static_cast<float> (shifted - whole);

        const float value = lfoShapeValue (shape, q, heldValue);

        advance();
        return value;
    }

    // The same step without working out the value, for a sample nobody listens to: the
    // phase and the sample-and-hold draws stay exactly where process() would leave them.
    // Inline: the voice advances an unheard LFO on every sample.
    void advance() noexcept
    {
        phase += increment;
        if (phase >= 1.0)
            wrapPhase();
    }

    // Cycles per second of a synced cycle of that many beats at a tempo; 0 for no beats.
    static double syncedCyclesPerSecond (float bpm, float beats) noexcept;

    // Index into lfoSyncDivisions for a normalised knob position.
    static int divisionIndexForKnob (float knobPosition) noexcept;

    double getPhase() const noexcept { return phase; }
    double getIncrement() const noexcept { return increment; }
    float getRate() const noexcept { return rate; }
    float getTempo() const noexcept { return tempo; }
    float getBeatsPerCycle() const noexcept { return beatsPerCycle; }
    float getPhaseOffset() const noexcept { return phaseOffset; }
    float getSampleAndHoldValue() const noexcept { return heldValue; }
    LfoShape getShape() const noexcept { return shape; }
    bool isSynced() const noexcept { return sync; }

private:
    void wrapPhase() noexcept;
    float drawHeldValue() noexcept { return 2.0f * random.nextFloat() - 1.0f; }
    void computeIncrement() noexcept;

    double sampleRate = 44100.0;
    double inverseSampleRate = 1.0 / 44100.0;
    double phase = 0.0;     // cycles, 0 <= phase < 1
    double increment = 0.0; // cycles per sample
    float rate = 1.0f;
    float tempo = 120.0f;
    float phaseOffset = 0.0f; // cycles
    float heldValue = 0.0f;
    LfoShape shape = LfoShape::sine;
    float beatsPerCycle = 0.5f;
    bool sync = false;
    juce::Random random { 0xc0ffee };
};
} // namespace quarlow::dsp
