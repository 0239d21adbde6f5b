#pragma once

#include "dsp/maths/DspMath.h"

#include <array>
#include <cstdint>
#include <vector>

namespace quarlow::dsp
{
// One channel of the voice's modulation effect: chorus or flanger on a shared fractional
// delay line, or a four-stage phaser with feedback, each swept by its own sine LFO. Keeps a
// decaying peak level of its signal so that the voice can keep rendering while a tail rings.
// Runs at the host rate. Only `prepare` allocates.
class ModFx
{
public:
    enum Mode
    {
        chorus = 0,
        flanger = 1,
        phaser = 2
    };

    // Stores the rate (44100 when not positive), sizes the delay line to a power of two that
    // holds 40 ms, sets the tone filter, then resets.
    void prepare (double sampleRate);

    // Clears the delay line, the phaser, the LFO phase, the tone state and the tail level.
    void reset() noexcept;

    // The phaser computes its allpass coefficients exactly once per this many samples and moves
    // them in straight lines in between: the LFO is slow enough that even its fastest, deepest
    // sweep bends the coefficients by only about 1e-5 over a segment at 48 kHz (a fraction of a
    // cent in the notch frequencies), while the exponential and the tangents per sample cost
    // more than the filter itself.
    static constexpr int phaserSegmentLength = 8;

    // Switching off resets.
    void setEnabled (bool shouldBeOn) noexcept;
    // A change of mode makes the phaser start from exact coefficients when it next runs.
    void setMode (int newMode) noexcept;

    // Clamped to [0.05, 8] Hz, [0, 1], [0, 0.95] and [0, 1]; stored on a move of 1e-6 or more;
    // non-finite values are ignored.
    void setRate (float hz) noexcept;
    void setDepth (float newDepth) noexcept;
    void setFeedback (float newFeedback) noexcept;
    void setMix (float newMix) noexcept;

    // Where this unit's LFO sits relative to the shared phase (the right unit leads by pi/2).
    void setPhaseOffset (float radians) noexcept;

    // Off: x, and the tail level decays. On at mix 0: x as well, but the effect keeps running
    // unheard so that raising the mix starts from the present signal.
    float process (float x) noexcept
    {
        // Off with its tail gone (the usual case) it only passes x: inline, without a call.
        if (! enabled && tailLevel == 0.0f)
            return x;
        return processRunning (x);
    }

    // n calls of process over x, in place, to the bit, with the state held in locals over the
    // loop: the stores into x cannot alias it, and nothing is reloaded per sample. The settings
    // stay as they are for the whole block.
    void processBlock (float* x, int n) noexcept
    {
        if (! enabled && tailLevel == 0.0f)
            return;
        processBlockRunning (x, n);
    }

    // processBlock on two units, the first over one block and the second over another, to the
    // bit. Two heard phasers run in one loop, and so do two heard choruses: each phaser's path
    // through its stages and back round its feedback, each chorus's tone filter and tail, is a
    // serial chain, which alone leaves the processor waiting, and two side by side take little
    // longer than one.
    static void processBlockPair (ModFx& firstUnit, ModFx& secondUnit, float* first, float* second, int n) noexcept;

    // The line's content delaySamples before the sample about to be written, linearly
    // interpolated; 0 when the line is empty.
    float readDelay (float delaySamples) const noexcept;

    float getTailLevel() const noexcept { return tailLevel; }
    bool isEnabled() const noexcept { return enabled; }
    int getMode() const noexcept { return mode; }
    float getRate() const noexcept { return rate; }
    float getDepth() const noexcept { return depth; }
    float getFeedback() const noexcept { return feedback; }
    float getMix() const noexcept { return mix; }
    float getPhaseOffset() const noexcept { return lfoPhaseOffset; }
    double getSampleRate() const noexcept { return sampleRate; }
    int getDelayLineSize() const noexcept { return static_cast<int> (delayLine.samples.size()); }

private:
    struct DelayLine
    {
        double sampleRate = 44100.0;
        std::vector<float> samples;
        std::int32_t writeIndex = 0;
        std::int32_t mask = 0;
    };

    using PhaserQuad = std::array<float, 4>;

    // lfoPhaseNow is this sample's LFO angle, offset included.
    float processPhaser (float x, double lfoPhaseNow) noexcept;
    float processRunning (float x) noexcept;
    void processBlockRunning (float* x, int n) noexcept;
    struct BlockFrame;
    struct PhaserRun;
    template <typename Wet>
    void runBlock (float* x, int n, Wet&& wetAt) noexcept;
    void runPhaserBlock (float* x, int n) noexcept;
    template <typename WetPair>
    static void runBlockPair (ModFx& firstUnit, ModFx& secondUnit, float* first, float* second, int n, WetPair&& wetsAt) noexcept;
    static void runPhaserPair (ModFx& firstUnit, ModFx& secondUnit, float* first, float* second, int n) noexcept;
    struct ChorusRun;
    static void runChorusPair (ModFx& firstUnit, ModFx& secondUnit, float* first, float* second, int n) noexcept;
    // The four allpass coefficients for one LFO value at the present depth.
    PhaserQuad phaserCoefficientsAt (double lfo) const noexcept;
    void startPhaserSegment (double lfoPhaseNow) noexcept;

    void writeDelay (float value) noexcept;
    // readDelay's body, inline into the chorus and flanger: a call cost a quarter of the read.
    [[gnu::always_inline]] float interpolateDelay (float delaySamples) const noexcept;
    void updateLfoIncrement() noexcept;

    double sampleRate = 44100.0;
    bool enabled = false;
    int mode = chorus;
    float rate = 0.5f;
    float depth = 0.5f;
    float feedback = 0.0f;
    float mix = 0.0f;
    float lfoPhaseOffset = 0.0f;
    // Double: at slow rates the per-sample step is below float's resolution near 2 pi.
    double lfoPhase = 0.0;
    double lfoIncrement = twoPi * 0.5 / 44100.0;          // radians per sample at the present rate
    double phaserRadiansPerHertz = 0.5 * twoPi / 44100.0; // pi / rate: a stage frequency to its prewarp angle
    double phaserTopFrequency = 0.45 * 44100.0;
    float phaserFeedbackState = 0.0f;
    float toneState = 0.0f;
    float tailLevel = 0.0f;
    float tailDecay = 0.995f; // per sample; 0.995 at 48 kHz, the same fall in time at any rate
    float toneCoefficient = 1.0f;
    DelayLine delayLine;
    // Per allpass stage, side by side so that the state-only parts of the four stages are
    // computed together: the coefficient and its step per sample, the last input and output.
    PhaserQuad phaserCoefficients {};
    PhaserQuad phaserSteps {};
    PhaserQuad phaserTargets {}; // the exact coefficients at the end of the present segment
    PhaserQuad phaserX1 {};
    PhaserQuad phaserY1 {};
    int phaserCountdown = 0;    // samples left in the present segment
    bool phaserPrimed = false;  // false: the next segment starts from coefficients computed anew
};
} // namespace quarlow::dsp
