#include "PlateReverb.h"
#include "DspMath.h"
#include "TrigMath.h"

#include <algorithm>
#include <cmath>

namespace quarlow::dsp
{
namespace
{
constexpr float diffuserCoefficients[4] { 0.75f, 0.75f, 0.625f, 0.625f };
constexpr int diffuserLengths[4] { 142, 107, 379, 277 };

// allpass 1, delay 1, modulated allpass, delay 2
constexpr int leftHalfLengths[4] { 672, 4453, 1800, 3720 };
constexpr int rightHalfLengths[4] { 908, 4217, 2656, 3163 };

constexpr float tankAllpassCoefficient = -0.7f;
constexpr float excursionAtDesignRate = 8.0f;

// Output taps at the design rate, in the order process() reads them.
constexpr int tapLengths[14] {
    266, 2974, 1913, 1996, 1990, 187, 1066, // left sum
    353, 3627, 1228, 2673, 2111, 335, 121   // right sum
};

int scaled (int length, float scale) noexcept { return static_cast<int> (std::lround (static_cast<double> (length) * scale)); }

double usableRate (double rate) noexcept { return std::isfinite (rate) && rate > 0.0 ? rate : 44100.0; }
} // namespace

PlateReverb::PlateReverb() noexcept
{
    for (std::size_t i = 0; i < diffusers.size(); ++i)
        diffusers[i].coefficient = diffuserCoefficients[i];
    recomputeCoefficients();
}

void PlateReverb::prepare (double newSampleRate)
{
    sampleRate = usableRate (newSampleRate);
    scale = static_cast<float> (sampleRate / designRate);

    preDelayLine.allocate (static_cast<int> (maxPreDelaySeconds * sampleRate));

    for (std::size_t i = 0; i < diffusers.size(); ++i)
    {
        diffusers[i].line.allocate (scaled (diffuserLengths[i], scale));
        diffusers[i].coefficient = diffuserCoefficients[i];
    }

    // The modulated allpass reads up to the excursion beyond its length: give it that room, or at
    // rates where the length sits just under a power of two the read would wrap onto new samples.
    const int excursionRoom = static_cast<int> (std::ceil (excursionAtDesignRate * scale)) + 1;
    const auto allocateHalf = [&] (TankHalf& half, const int (&lengths)[4])
    {
        half.allpass1.line.allocate (scaled (lengths[0], scale));
        half.delay1.allocate (scaled (lengths[1], scale));
        half.modulatedAllpass.line.allocate (scaled (lengths[2], scale), excursionRoom);
        half.delay2.allocate (scaled (lengths[3], scale));
    };
    allocateHalf (leftHalf, leftHalfLengths);
    allocateHalf (rightHalf, rightHalfLengths);

    for (std::size_t i = 0; i < tapDistances.size(); ++i)
        tapDistances[i] = std::max (1, scaled (tapLengths[i], scale));

    longestLine = preDelayLine.size();
    for (const auto& d : diffusers)
        longestLine = std::max (longestLine, d.line.size());
    for (const auto* half : { &leftHalf, &rightHalf })
        for (const auto* line : { &half->allpass1.line, &half->delay1, &half->modulatedAllpass.line, &half->delay2 })
            longestLine = std::max (longestLine, line->size());

    lfoIncrement = static_cast<float> (twoPi / sampleRate);
    prepared = true;
    recomputeCoefficients();
    reset();
}

void PlateReverb::reset() noexcept
{
    preDelayLine.clear();
    for (auto& d : diffusers)
        d.line.clear();
    for (auto* half : { &leftHalf, &rightHalf })
    {
        half->allpass1.line.clear();
        half->delay1.clear();
        half->modulatedAllpass.line.clear();
        half->delay2.clear();
        half->dampingState = 0.0f;
    }
    bandwidthState = 0.0f;
    lfoPhase = 0.0f;
    crossFeedIntoLeft = crossFeedIntoRight = 0.0f;
    silentWrites = 0;
    // Cleared lines hold nothing to play out: a switched-off effect rests from the start.
    idle = true;
}

void PlateReverb::update (const Settings& s) noexcept
{
    enabled = s.enabled;

    const double longest = std::min (maxPreDelaySeconds, static_cast<double> (preDelayLine.size()) > 2.0
                                                             ? static_cast<double> (preDelayLine.size() - 2) / sampleRate
                                                             : 0.0);
    preDelaySamples = static_cast<int> (sampleRate * std::clamp (static_cast<double> (s.preDelayMs) * 0.001, 0.0, longest));

    bandwidth = std::clamp (s.bandwidth, 0.0f, 1.0f);
    decay = std::clamp (s.decay, 0.0f, 0.95f);
    damping = std::clamp (s.damping, 0.0f, 1.0f);
    mix = std::clamp (s.mix, 0.0f, 1.0f);
    recomputeCoefficients();
}

void PlateReverb::recomputeCoefficients() noexcept
{
    bandwidthCoefficient = 0.995f * bandwidth + 0.005f;
    dampingCoefficient = 1.0f - 0.95f * damping;
    const float modulated = std::clamp (0.5f * decay + 0.25f, 0.25f, 0.5f);
    for (auto* half : { &leftHalf, &rightHalf })
    {
        half->allpass1.coefficient = tankAllpassCoefficient;
        half->modulatedAllpass.coefficient = modulated;
    }
}

float PlateReverb::runHalf (TankHalf& half, float input, float excursion) noexcept
{
    const float diffused = half.allpass1.process (input);

    const float delayed = half.delay1.readDelayed();
    half.delay1.writeAndAdvance (diffused);

    half.dampingState += (delayed - half.dampingState) * dampingCoefficient;

    auto& ap = half.modulatedAllpass;
    const float apInput = decay * half.dampingState;
    const float apDelayed = ap.line.readAt (static_cast<float> (ap.line.getDelay()) + excursion);
    const float v = apInput - ap.coefficient * apDelayed;
    ap.line.writeAndAdvance (v);
    const float apOutput = ap.coefficient * v + apDelayed;

    const float out = half.delay2.readDelayed();
    half.delay2.writeAndAdvance (apOutput);
    half.delay1Written = diffused;
    half.delay2Written = apOutput;
    return out;
}

bool PlateReverb::wroteOnlyZeros (const TankHalf& half) const noexcept
{
    return half.allpass1.written == 0.0f && half.delay1Written == 0.0f && half.modulatedAllpass.written == 0.0f
           && half.delay2Written == 0.0f && half.dampingState == 0.0f;
}

void PlateReverb::process (float* left, float* right, int numSamples) noexcept
{
    if (! prepared)
        return;
    for (int i = 0; i < numSamples; ++i)
    {
        if (idle && ! enabled)
        {
            for (; i < numSamples; ++i)
                advanceLfo();
            return;
        }
        processActive (left[i], right[i]);
    }
}

void PlateReverb::processActive (float& left, float& right) noexcept
{
    idle = false;

    preDelayLine.writeAndAdvance (enabled ? (left + right) * 0.5f : 0.0f);
    const float preDelayed = preDelayLine.tap (preDelaySamples + 1);

    bandwidthState += (preDelayed - bandwidthState) * bandwidthCoefficient;
    float x = bandwidthState;
    for (auto& d : diffusers)
        x = d.process (x);

    advanceLfo();
    const float depth = excursionAtDesignRate * scale;
    // A slow LFO: its angle changes quadrant seldom, so the sine may branch on it.
    const float excursionLeft = fastSinOfSteadyAngle (lfoPhase) * depth;
    const float excursionRight = fastSinOfSteadyAngle (lfoPhase + 2.094f) * depth;

    crossFeedIntoRight = runHalf (leftHalf, decay * crossFeedIntoLeft + x, excursionLeft) * decay;
    crossFeedIntoLeft = runHalf (rightHalf, decay * crossFeedIntoRight + x, excursionRight) * decay;

    const auto& t = tapDistances;
    const float leftSum = rightHalf.delay1.tap (t[0]) + rightHalf.delay1.tap (t[1])
                          - rightHalf.modulatedAllpass.line.tap (t[2]) + rightHalf.delay2.tap (t[3])
                          - leftHalf.delay1.tap (t[4]) - leftHalf.modulatedAllpass.line.tap (t[5])
                          - leftHalf.delay2.tap (t[6]);
    const float rightSum = leftHalf.delay1.tap (t[7]) + leftHalf.delay1.tap (t[8])
                           - leftHalf.modulatedAllpass.line.tap (t[9]) + leftHalf.delay2.tap (t[10])
                           - rightHalf.delay1.tap (t[11]) - rightHalf.modulatedAllpass.line.tap (t[12])
                           - rightHalf.delay2.tap (t[13]);

    if (enabled)
    {
        left += (0.6f * leftSum - left) * mix;
        right += (0.6f * rightSum - right) * mix;
        silentWrites = 0;
        return;
    }

    bool silent = preDelayed == 0.0f && bandwidthState == 0.0f && crossFeedIntoLeft == 0.0f && crossFeedIntoRight == 0.0f
                  && wroteOnlyZeros (leftHalf) && wroteOnlyZeros (rightHalf);
    for (const auto& d : diffusers)
        silent = silent && d.written == 0.0f;
    silentWrites = silent ? silentWrites + 1 : 0;
    idle = silentWrites >= longestLine;
}
} // namespace quarlow::dsp
