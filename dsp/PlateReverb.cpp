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

    // The pre-delay keeps a power of two of samples, as its longest setting is read from it.
    const int preDelayLength = static_cast<int> (maxPreDelaySeconds * sampleRate);
    std::uint32_t preDelaySpan = 1;
    while (preDelaySpan < ReverbRing::makeLine (preDelayLength).span)
        preDelaySpan <<= 1;
    preDelayLine = ReverbRing::makeLine (preDelayLength, 0, preDelaySpan);

    for (std::size_t i = 0; i < diffusers.size(); ++i)
    {
        diffusers[i].line = ReverbRing::makeLine (scaled (diffuserLengths[i], scale));
        diffusers[i].coefficient = diffuserCoefficients[i];
    }

    // The modulated allpass reads up to the excursion beyond its length: give it that room, or
    // the read would reach into the next line's samples.
    const int excursionRoom = static_cast<int> (std::ceil (excursionAtDesignRate * scale)) + 1;
    const auto makeHalf = [&] (TankHalf& half, const int (&lengths)[4])
    {
        half.allpass1.line = ReverbRing::makeLine (scaled (lengths[0], scale));
        half.delay1 = ReverbRing::makeLine (scaled (lengths[1], scale));
        half.modulatedAllpass.line = ReverbRing::makeLine (scaled (lengths[2], scale), excursionRoom);
        half.delay2 = ReverbRing::makeLine (scaled (lengths[3], scale));
    };
    makeHalf (leftHalf, leftHalfLengths);
    makeHalf (rightHalf, rightHalfLengths);

    ring.allocate ({ &preDelayLine, &diffusers[0].line, &diffusers[1].line, &diffusers[2].line, &diffusers[3].line,
                     &leftHalf.allpass1.line, &leftHalf.delay1, &leftHalf.modulatedAllpass.line, &leftHalf.delay2,
                     &rightHalf.allpass1.line, &rightHalf.delay1, &rightHalf.modulatedAllpass.line, &rightHalf.delay2 });

    for (std::size_t i = 0; i < tapDistances.size(); ++i)
        tapDistances[i] = std::max (1, scaled (tapLengths[i], scale));

    // A line keeps its samples for its span: the longest span is how long a zero takes to
    // replace everything a line held.
    longestLine = 0;
    for (const auto* line : { &preDelayLine, &diffusers[0].line, &diffusers[1].line, &diffusers[2].line, &diffusers[3].line,
                              &leftHalf.allpass1.line, &leftHalf.delay1, &leftHalf.modulatedAllpass.line, &leftHalf.delay2,
                              &rightHalf.allpass1.line, &rightHalf.delay1, &rightHalf.modulatedAllpass.line, &rightHalf.delay2 })
        longestLine = std::max (longestLine, static_cast<std::size_t> (line->span));

    lfoIncrement = static_cast<float> (twoPi / sampleRate);
    prepared = true;
    recomputeCoefficients();
    reset();
}

void PlateReverb::reset() noexcept
{
    ring.clear();
    for (auto* half : { &leftHalf, &rightHalf })
        half->dampingState = 0.0f;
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

    const double longest = std::min (maxPreDelaySeconds, preDelayLine.span > 2u
                                                             ? static_cast<double> (preDelayLine.span - 2u) / sampleRate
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
    const float diffused = half.allpass1.process (ring, input);

    const float delayed = ring.readDelayed (half.delay1);
    ring.write (half.delay1, diffused);

    half.dampingState += (delayed - half.dampingState) * dampingCoefficient;

    auto& ap = half.modulatedAllpass;
    const float apInput = decay * half.dampingState;
    const float apDelayed = ring.readAt (ap.line, static_cast<float> (ap.line.delay) + excursion);
    const float v = apInput - ap.coefficient * apDelayed;
    ring.write (ap.line, v);
    const float apOutput = ap.coefficient * v + apDelayed;

    const float out = ring.readDelayed (half.delay2);
    ring.write (half.delay2, apOutput);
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

    ring.write (preDelayLine, enabled ? (left + right) * 0.5f : 0.0f);
    const float preDelayed = ring.tap (preDelayLine, preDelaySamples + 1);

    bandwidthState += (preDelayed - bandwidthState) * bandwidthCoefficient;
    float x = bandwidthState;
    for (auto& d : diffusers)
        x = d.process (ring, x);

    advanceLfo();
    const float depth = excursionAtDesignRate * scale;
    // A slow LFO: its angle changes quadrant seldom, so the sine may branch on it.
    const float excursionLeft = fastSinOfSteadyAngle (lfoPhase) * depth;
    const float excursionRight = fastSinOfSteadyAngle (lfoPhase + 2.094f) * depth;

    crossFeedIntoRight = runHalf (leftHalf, decay * crossFeedIntoLeft + x, excursionLeft) * decay;
    crossFeedIntoLeft = runHalf (rightHalf, decay * crossFeedIntoRight + x, excursionRight) * decay;

    const auto& t = tapDistances;
    const auto& r = ring;
    const float leftSum = r.tap (rightHalf.delay1, t[0]) + r.tap (rightHalf.delay1, t[1])
                          - r.tap (rightHalf.modulatedAllpass.line, t[2]) + r.tap (rightHalf.delay2, t[3])
                          - r.tap (leftHalf.delay1, t[4]) - r.tap (leftHalf.modulatedAllpass.line, t[5])
                          - r.tap (leftHalf.delay2, t[6]);
    const float rightSum = r.tap (leftHalf.delay1, t[7]) + r.tap (leftHalf.delay1, t[8])
                           - r.tap (leftHalf.modulatedAllpass.line, t[9]) + r.tap (leftHalf.delay2, t[10])
                           - r.tap (rightHalf.delay1, t[11]) - r.tap (rightHalf.modulatedAllpass.line, t[12])
                           - r.tap (rightHalf.delay2, t[13]);
    ring.advance();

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
