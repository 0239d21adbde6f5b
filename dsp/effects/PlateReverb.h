#pragma once

#include "dsp/maths/DspMath.h"
#include "ReverbRing.h"

#include <array>
#include <cstddef>

namespace quarlow::dsp
{
// Figure-of-eight plate reverberator: pre-delay, input bandwidth filter, four input diffusers and
// two cross-fed tank halves with a 1 Hz modulated allpass each. Line lengths are those of the
// classic 29761 Hz design scaled to the running rate. The tank runs on silence while the effect
// is off, so a tail decays rather than freezing.
class PlateReverb
{
public:
    struct Settings
    {
        bool enabled = false;
        float preDelayMs = 10.0f;
        float bandwidth = 0.7f;
        float decay = 0.6f;
        float damping = 0.4f;
        float mix = 0.25f;
    };

    static constexpr double designRate = 29761.0;
    static constexpr double maxPreDelaySeconds = 0.2;

    PlateReverb() noexcept;

    void prepare (double sampleRate);
    void reset() noexcept;
    void update (const Settings& settings) noexcept;
    // Switched off with its tail gone: it only turns its LFO.
    bool isIdle() const noexcept { return idle && ! enabled; }

    // One stereo sample in place. Does nothing before prepare. The resting case is inline: an
    // idle, switched-off reverb only turns its LFO.
    void process (float& left, float& right) noexcept
    {
        if (! prepared)
            return;
        if (idle && ! enabled)
        {
            advanceLfo();
            return;
        }
        processActive (left, right);
    }

    // A block of stereo samples in place, each as process above takes it.
    void process (float* left, float* right, int numSamples) noexcept;

    float getScale() const noexcept { return scale; }
    int getPreDelaySamples() const noexcept { return preDelaySamples; }
    std::size_t getPreDelayLineSize() const noexcept { return preDelayLine.span; }
    int getDiffuserLength (int index) const noexcept { return diffusers[static_cast<std::size_t> (index)].delay; }

private:
    struct TankHalf
    {
        ReverbRing::Line allpass1;
        ReverbRing::Line delay1;
        ReverbRing::Line modulatedAllpass;
        ReverbRing::Line delay2;
    };

    // What a tick reads and carries besides the ring. A stretch runs on a local copy: the
    // stores into the ring could otherwise alias these, and every tick would reload them.
    struct Tank
    {
        float bandwidthCoefficient = 0.0f;
        float dampingCoefficient = 0.0f;
        float decay = 0.6f;
        float modulatedCoefficient = 0.5f;
        float bandwidthState = 0.0f;
        std::array<float, 2> dampingStates {}; // left half, right half
        float crossFeedIntoLeft = 0.0f, crossFeedIntoRight = 0.0f;
    };

    // How the tank's reads and writes find their slots: through the ring's mask on any tick
    // (MaskedTicks), or through pointers set once for a stretch of ticks in which none of them
    // wraps round the ring (DirectTicks). Both give the same samples.
    struct MaskedTicks;
    struct DirectTicks;

    // Each read and write of a tick, by the line's start plus the age it reads (for the
    // modulated reads the youngest age they may read, and how many ages beyond it).
    static constexpr std::size_t numAccesses = 26;
    struct Access
    {
        std::uint32_t offset = 0;
        std::uint32_t width = 0;
    };

    template <typename Ticks>
    [[gnu::always_inline]] static float runHalf (Ticks& ticks, Tank& t, const TankHalf& half, std::size_t side, float input,
                                                 float excursion) noexcept;
    // One tick of the tank without its output taps or the advance, at the LFO's excursions for
    // the tick; returns the pre-delayed input.
    template <typename Ticks>
    [[gnu::always_inline]] float runTank (Ticks& ticks, Tank& t, float input, float excursionLeft, float excursionRight) noexcept;
    // How many ticks from the ring's position on none of the accesses wraps round the ring
    // (at most `limit`; 0 when a modulated read's ages straddle the wrap already).
    int wrapFreeTicks (int limit) const noexcept;
    // The tank over `count` ticks of a stretch, taking the inputs and excursions from j on.
    void runTankStretch (const float* left, const float* right, int count) noexcept;
    void recomputeAccesses() noexcept;
    // Advances the LFO one tick and gives both halves' excursions, or those of `count` ticks.
    void nextExcursions (float& left, float& right) noexcept;
    void nextExcursions (int count, float* left, float* right) noexcept;
    // The output taps of the ticks of a stretch mixed into it, read after the stretch has run:
    // no tick overwrites what an earlier tick's taps read. firstPosition is its first tick's.
    void mixTaps (float* left, float* right, int count, std::uint32_t firstPosition) noexcept;
    // Whether the last tick wrote only zeros into the half's lines (read back from the ring once
    // it has advanced, rather than kept on every tick) and its damping rests.
    bool wroteOnlyZeros (const TankHalf& half, float dampingState) const noexcept;
    void processActive (float& left, float& right) noexcept;
    void advanceLfo() noexcept
    {
        lfoPhase += lfoIncrement;
        if (lfoPhase >= static_cast<float> (twoPi))
            lfoPhase -= static_cast<float> (twoPi);
    }
    void recomputeCoefficients() noexcept;

    double sampleRate = 44100.0;
    float scale = 1.0f;
    bool enabled = false;
    float bandwidth = 0.7f;
    float damping = 0.4f;
    float decay = 0.6f;
    float mix = 0.25f;
    int preDelaySamples = 0;
    ReverbRing ring;
    ReverbRing::Line preDelayLine;
    std::array<ReverbRing::Line, 4> diffusers;
    TankHalf leftHalf, rightHalf;
    Tank tank;
    float lfoPhase = 0.0f;
    float lfoIncrement = 0.0f;
    std::array<Access, numAccesses> accesses {};
    std::array<float, 2> modulatedShortest {}, modulatedLongest {}; // read distances DirectTicks keeps to
    std::array<std::uint32_t, 2> modulatedLowestAge {};
    std::array<int, 14> tapDistances {}; // output taps at the running rate, in the order of the tap table
    std::array<std::uint32_t, 14> tapOffsets {}; // each tap's line start plus its age, for ReverbRing::slotAt

    // The longest stretch whose taps are read after it has run, and their sums meanwhile. A
    // stretch stays shorter than any tap's distance from the end of its line, or a later tick
    // of it could write where an earlier one's tap reads (lines lie end to end in the ring).
    static constexpr int tapChunk = 256;
    int tapChunkLength = 1;
    std::array<float, tapChunk> leftSums {}, rightSums {};
    std::array<float, tapChunk> leftExcursions {}, rightExcursions {}; // the LFO's, per tick of a stretch

    // Off and empty: once every line has taken nothing but zeros for the length of the longest
    // and the filters rest at zero, the tank would only move zeros around. Then only the LFO
    // runs, until the effect is switched on.
    std::size_t silentWrites = 0;
    std::size_t longestLine = 0;
    bool idle = false;

    bool prepared = false;
};
} // namespace quarlow::dsp
