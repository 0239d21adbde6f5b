#pragma once

#include "DspMath.h"
#include "ReverbDelayLine.h"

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
    std::size_t getPreDelayLineSize() const noexcept { return preDelayLine.size(); }
    int getDiffuserLength (int index) const noexcept { return diffusers[static_cast<std::size_t> (index)].line.getDelay(); }

private:
    struct Allpass
    {
        ReverbDelayLine line;
        float coefficient = 0.0f;

        float process (float input) noexcept
        {
            const float delayed = line.readDelayed();
            const float v = input - coefficient * delayed;
            line.writeAndAdvance (v);
            written = v;
            return coefficient * v + delayed;
        }

        float written = 0.0f; // the value the last call put into the line
    };

    struct TankHalf
    {
        Allpass allpass1;
        ReverbDelayLine delay1;
        Allpass modulatedAllpass;
        ReverbDelayLine delay2;
        float dampingState = 0.0f;
        float delay1Written = 0.0f, delay2Written = 0.0f;
    };

    float runHalf (TankHalf& half, float input, float excursion) noexcept;
    bool wroteOnlyZeros (const TankHalf& half) const noexcept;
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
    float bandwidthCoefficient = 0.0f;
    float damping = 0.4f;
    float dampingCoefficient = 0.0f;
    float decay = 0.6f;
    float mix = 0.25f;
    int preDelaySamples = 0;
    ReverbDelayLine preDelayLine;
    std::array<Allpass, 4> diffusers;
    TankHalf leftHalf, rightHalf;
    float bandwidthState = 0.0f;
    float lfoPhase = 0.0f;
    float lfoIncrement = 0.0f;
    float crossFeedIntoLeft = 0.0f, crossFeedIntoRight = 0.0f;
    std::array<int, 14> tapDistances {}; // output taps at the running rate, in the order of the tap table

    // Off and empty: once every line has taken nothing but zeros for the length of the longest
    // and the filters rest at zero, the tank would only move zeros around. Then only the LFO
    // runs, until the effect is switched on.
    std::size_t silentWrites = 0;
    std::size_t longestLine = 0;
    bool idle = false;

    bool prepared = false;
};
} // namespace quarlow::dsp
