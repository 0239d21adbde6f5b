#include "PlateReverb.h"
#include "DspMath.h"
#include "SineLanes.h"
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
constexpr float rightLfoOffset = 2.094f; // the right half's LFO a third of a turn on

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
    const ReverbRing::Line* tapLines[14] { &rightHalf.delay1, &rightHalf.delay1, &rightHalf.modulatedAllpass.line, &rightHalf.delay2,
                                           &leftHalf.delay1,  &leftHalf.modulatedAllpass.line,  &leftHalf.delay2,
                                           &leftHalf.delay1,  &leftHalf.delay1,  &leftHalf.modulatedAllpass.line,  &leftHalf.delay2,
                                           &rightHalf.delay1, &rightHalf.modulatedAllpass.line, &rightHalf.delay2 };
    tapChunkLength = tapChunk;
    for (std::size_t i = 0; i < tapOffsets.size(); ++i)
    {
        const auto age = static_cast<std::uint32_t> (tapDistances[i] - 1);
        tapOffsets[i] = tapLines[i]->start + age;
        tapChunkLength = std::min (tapChunkLength, static_cast<int> (tapLines[i]->span - age));
    }
    tapChunkLength = std::max (1, tapChunkLength);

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

// Both halves inline into the tick: a call each would cost more than the loads it saves.
inline float PlateReverb::runHalf (TankHalf& half, float input, float excursion) noexcept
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
    return out;
}

bool PlateReverb::wroteOnlyZeros (const TankHalf& half) const noexcept
{
    return ring.read (half.allpass1.line, 1) == 0.0f && ring.read (half.delay1, 1) == 0.0f
           && ring.read (half.modulatedAllpass.line, 1) == 0.0f && ring.read (half.delay2, 1) == 0.0f
           && half.dampingState == 0.0f;
}

inline float PlateReverb::runTank (float input, float excursionLeft, float excursionRight) noexcept
{
    ring.write (preDelayLine, input);
    const float preDelayed = ring.tap (preDelayLine, preDelaySamples + 1);

    bandwidthState += (preDelayed - bandwidthState) * bandwidthCoefficient;
    float x = bandwidthState;
    for (auto& d : diffusers)
        x = d.process (ring, x);

    crossFeedIntoRight = runHalf (leftHalf, decay * crossFeedIntoLeft + x, excursionLeft) * decay;
    crossFeedIntoLeft = runHalf (rightHalf, decay * crossFeedIntoRight + x, excursionRight) * decay;
    return preDelayed;
}

void PlateReverb::nextExcursions (float& left, float& right) noexcept
{
    advanceLfo();
    const float depth = excursionAtDesignRate * scale;
    // A slow LFO: its angle changes quadrant seldom, so the sine may branch on it.
    left = fastSinOfSteadyAngle (lfoPhase) * depth;
    right = fastSinOfSteadyAngle (lfoPhase + rightLfoOffset) * depth;
}

void PlateReverb::nextExcursions (int count, float* left, float* right) noexcept
{
    // Two ticks' angles in one pair of lanes: at 1 Hz neighbouring ticks share a quadrant
    // nearly always, so one kernel serves both, to the bit what nextExcursions gives per tick.
    const float depth = excursionAtDesignRate * scale;
    int k = 0;
    for (; k + 1 < count; k += 2)
    {
        advanceLfo();
        const float first = lfoPhase;
        advanceLfo();
        const float second = lfoPhase;
        const auto l = fastSinOfSteadyAnglePairWithinLimit (first, second);
        const auto r = fastSinOfSteadyAnglePairWithinLimit (first + rightLfoOffset, second + rightLfoOffset);
        left[k] = l.first * depth;
        left[k + 1] = l.second * depth;
        right[k] = r.first * depth;
        right[k + 1] = r.second * depth;
    }
    if (k < count)
        nextExcursions (left[k], right[k]);
}

namespace
{
// Both sides' tap sums take the taps in this order and these signs.
inline float tapSum (const float (&v)[7]) noexcept { return v[0] + v[1] - v[2] + v[3] - v[4] - v[5] - v[6]; }
} // namespace

void PlateReverb::process (float* left, float* right, int numSamples) noexcept
{
    if (! prepared)
        return;
    for (int i = 0; i < numSamples;)
    {
        if (idle && ! enabled)
        {
            for (; i < numSamples; ++i)
                advanceLfo();
            return;
        }
        if (! enabled)
        {
            processActive (left[i], right[i]);
            ++i;
            continue;
        }
        // Switched on the tank runs a stretch first and its taps are read afterwards, where
        // the reads of all its ticks run side by side.
        idle = false;
        silentWrites = 0;
        const int count = std::min (numSamples - i, tapChunkLength);
        const std::uint32_t firstPosition = ring.getPosition();
        nextExcursions (count, leftExcursions.data(), rightExcursions.data());
        for (int k = i; k < i + count; ++k)
        {
            const auto j = static_cast<std::size_t> (k - i);
            runTank ((left[k] + right[k]) * 0.5f, leftExcursions[j], rightExcursions[j]);
            ring.advance();
        }
        mixTaps (left + i, right + i, count, firstPosition);
        i += count;
    }
}

void PlateReverb::mixTaps (float* left, float* right, int count, std::uint32_t firstPosition) noexcept
{
    // Tick j reads its tap from slot (firstPosition - j + offset) & mask: over the stretch the
    // slots run down one by one, so unless they wrap round the ring they are one run of memory.
    const float* samples = ring.samples();
    const auto span = static_cast<std::uint32_t> (count - 1);
    bool wraps = false;
    const float* runs[14];
    for (std::size_t k = 0; k < 14; ++k)
    {
        const std::uint32_t newest = ring.slotAt (firstPosition, tapOffsets[k]);
        const std::uint32_t oldest = ring.slotAt (firstPosition - span, tapOffsets[k]);
        wraps = wraps || oldest > newest;
        runs[k] = samples + oldest; // tick count - 1 first
    }

    if (wraps)
    {
        for (int j = 0; j < count; ++j)
        {
            const std::uint32_t position = firstPosition - static_cast<std::uint32_t> (j);
            float v[14];
            for (std::size_t k = 0; k < 14; ++k)
                v[k] = samples[ring.slotAt (position, tapOffsets[k])];
            leftSums[(std::size_t) j] = tapSum ({ v[0], v[1], v[2], v[3], v[4], v[5], v[6] });
            rightSums[(std::size_t) j] = tapSum ({ v[7], v[8], v[9], v[10], v[11], v[12], v[13] });
        }
    }
    else
    {
        for (int i = 0; i < count; ++i)
        {
            const auto j = static_cast<std::size_t> (count - 1 - i);
            leftSums[j] = tapSum ({ runs[0][i], runs[1][i], runs[2][i], runs[3][i], runs[4][i], runs[5][i], runs[6][i] });
            rightSums[j] = tapSum ({ runs[7][i], runs[8][i], runs[9][i], runs[10][i], runs[11][i], runs[12][i], runs[13][i] });
        }
    }

    for (int j = 0; j < count; ++j)
    {
        left[j] += (0.6f * leftSums[(std::size_t) j] - left[j]) * mix;
        right[j] += (0.6f * rightSums[(std::size_t) j] - right[j]) * mix;
    }
}

void PlateReverb::processActive (float& left, float& right) noexcept
{
    idle = false;

    float excursionLeft, excursionRight;
    nextExcursions (excursionLeft, excursionRight);
    const float preDelayed = runTank (enabled ? (left + right) * 0.5f : 0.0f, excursionLeft, excursionRight);

    if (enabled)
    {
        mixTaps (&left, &right, 1, ring.getPosition());
        ring.advance();
        silentWrites = 0;
        return;
    }
    // Switched off, the taps are not heard.
    ring.advance();

    bool silent = preDelayed == 0.0f && bandwidthState == 0.0f && crossFeedIntoLeft == 0.0f && crossFeedIntoRight == 0.0f
                  && wroteOnlyZeros (leftHalf) && wroteOnlyZeros (rightHalf);
    for (const auto& d : diffusers)
        silent = silent && ring.read (d.line, 1) == 0.0f;
    silentWrites = silent ? silentWrites + 1 : 0;
    idle = silentWrites >= longestLine;
}
} // namespace quarlow::dsp
