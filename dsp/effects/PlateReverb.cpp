#include "PlateReverb.h"
#include "dsp/maths/DspMath.h"
#include "dsp/maths/EngineClones.h"
#include "dsp/maths/FlushTinyLanes.h"
#include "dsp/maths/SineLanes.h"
#include "dsp/maths/TrigMath.h"
#include "dsp/parameters/ParameterLimits.h"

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

// Where each read and write of a tick sits in PlateReverb::accesses.
constexpr std::size_t preDelayWrite = 0, preDelayRead = 1, firstDiffuserAccess = 2, firstHalfAccess = 10, accessesPerHalf = 8;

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
        diffusers[i] = ReverbRing::makeLine (scaled (diffuserLengths[i], scale));

    // The modulated allpass reads up to the excursion beyond its length: give it that room, or
    // the read would reach into the next line's samples.
    const int excursionRoom = static_cast<int> (std::ceil (excursionAtDesignRate * scale)) + 1;
    const auto makeHalf = [&] (TankHalf& half, const int (&lengths)[4])
    {
        half.allpass1 = ReverbRing::makeLine (scaled (lengths[0], scale));
        half.delay1 = ReverbRing::makeLine (scaled (lengths[1], scale));
        half.modulatedAllpass = ReverbRing::makeLine (scaled (lengths[2], scale), excursionRoom);
        half.delay2 = ReverbRing::makeLine (scaled (lengths[3], scale));
    };
    makeHalf (leftHalf, leftHalfLengths);
    makeHalf (rightHalf, rightHalfLengths);

    ring.allocate ({ &preDelayLine, &diffusers[0], &diffusers[1], &diffusers[2], &diffusers[3],
                     &leftHalf.allpass1, &leftHalf.delay1, &leftHalf.modulatedAllpass, &leftHalf.delay2,
                     &rightHalf.allpass1, &rightHalf.delay1, &rightHalf.modulatedAllpass, &rightHalf.delay2 });

    for (std::size_t i = 0; i < tapDistances.size(); ++i)
        tapDistances[i] = std::max (1, scaled (tapLengths[i], scale));
    const ReverbRing::Line* tapLines[14] { &rightHalf.delay1, &rightHalf.delay1, &rightHalf.modulatedAllpass, &rightHalf.delay2,
                                           &leftHalf.delay1,  &leftHalf.modulatedAllpass,  &leftHalf.delay2,
                                           &leftHalf.delay1,  &leftHalf.delay1,  &leftHalf.modulatedAllpass,  &leftHalf.delay2,
                                           &rightHalf.delay1, &rightHalf.modulatedAllpass, &rightHalf.delay2 };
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
    for (const auto* line : { &preDelayLine, &diffusers[0], &diffusers[1], &diffusers[2], &diffusers[3],
                              &leftHalf.allpass1, &leftHalf.delay1, &leftHalf.modulatedAllpass, &leftHalf.delay2,
                              &rightHalf.allpass1, &rightHalf.delay1, &rightHalf.modulatedAllpass, &rightHalf.delay2 })
        longestLine = std::max (longestLine, static_cast<std::size_t> (line->span));

    lfoIncrement = static_cast<float> (twoPi / sampleRate);
    recomputeAccesses();
    prepared = true;
    recomputeCoefficients();
    reset();
}

void PlateReverb::reset() noexcept
{
    ring.clear();
    tank.dampingStates = {};
    tank.bandwidthState = 0.0f;
    lfoPhase = 0.0f;
    tank.crossFeedIntoLeft = tank.crossFeedIntoRight = 0.0f;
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

    bandwidth = std::clamp (s.bandwidth, lowest (params::reverbBandwidth), highest (params::reverbBandwidth));
    decay = std::clamp (s.decay, lowest (params::reverbDecay), highest (params::reverbDecay));
    damping = std::clamp (s.damping, lowest (params::reverbDamping), highest (params::reverbDamping));
    mix = std::clamp (s.mix, lowest (params::reverbMix), highest (params::reverbMix));
    recomputeCoefficients();
    accesses[preDelayRead].offset = preDelayLine.start + static_cast<std::uint32_t> (preDelaySamples);
}

void PlateReverb::recomputeCoefficients() noexcept
{
    tank.bandwidthCoefficient = 0.995f * bandwidth + 0.005f;
    tank.dampingCoefficient = 1.0f - 0.95f * damping;
    tank.decay = decay;
    tank.modulatedCoefficient = std::clamp (0.5f * decay + 0.25f, 0.25f, 0.5f);
}

struct PlateReverb::MaskedTicks
{
    ReverbRing& ring;

    float read (const ReverbRing::Line& line, std::uint32_t age, std::size_t) const noexcept { return ring.read (line, age); }
    void write (const ReverbRing::Line& line, std::size_t, float value) noexcept { ring.write (line, value); }
    float readAt (const ReverbRing::Line& line, std::size_t, std::size_t, float distance) const noexcept
    {
        return ring.readAt (line, distance);
    }
};

struct PlateReverb::DirectTicks
{
    std::array<float*, numAccesses> slots {}; // each access's slot at the stretch's first tick
    std::array<float, 2> shortest {}, longest {};
    std::array<std::uint32_t, 2> lowestAge {};
    std::ptrdiff_t back = 0;                  // minus the ticks run since

    float read (const ReverbRing::Line&, std::uint32_t, std::size_t access) const noexcept { return slots[access][back]; }
    void write (const ReverbRing::Line&, std::size_t access, float value) noexcept { slots[access][back] = value; }

    // As ReverbRing::readAt, kept to the ages the access covers; within them that is no clamp
    // at all, as the excursion never reaches beyond its room.
    float readAt (const ReverbRing::Line&, std::size_t access, std::size_t side, float distance) const noexcept
    {
        distance = std::clamp (distance, shortest[side], longest[side]);
        const auto whole = static_cast<std::uint32_t> (distance);
        const float fraction = distance - static_cast<float> (whole);
        const float* newerSlot = slots[access] + back + static_cast<std::ptrdiff_t> (whole - lowestAge[side]);
        const float newer = newerSlot[0];
        const float older = newerSlot[1];
        return newer + (older - newer) * fraction;
    }
};

template <typename Ticks>
void allpassTick (Ticks& ticks, const ReverbRing::Line& line, float coefficient, std::size_t firstAccess, float& x) noexcept
{
    const float delayed = ticks.read (line, static_cast<std::uint32_t> (line.delay), firstAccess + 1);
    const float v = x - coefficient * delayed;
    ticks.write (line, firstAccess, v);
    x = coefficient * v + delayed;
}

// Both halves inline into the tick: a call each would cost more than the loads it saves.
template <typename Ticks>
inline float PlateReverb::runHalf (Ticks& ticks, Tank& t, const TankHalf& half, std::size_t side, float input, float excursion) noexcept
{
    const std::size_t firstAccess = firstHalfAccess + accessesPerHalf * side;
    float diffused = input;
    allpassTick (ticks, half.allpass1, tankAllpassCoefficient, firstAccess, diffused);

    const float delayed = ticks.read (half.delay1, static_cast<std::uint32_t> (half.delay1.delay), firstAccess + 3);
    ticks.write (half.delay1, firstAccess + 2, diffused);

    float& dampingState = t.dampingStates[side];
    dampingState += (delayed - dampingState) * t.dampingCoefficient;

    const auto& ap = half.modulatedAllpass;
    const float apInput = t.decay * dampingState;
    const float apDelayed = ticks.readAt (ap, firstAccess + 5, side, static_cast<float> (ap.delay) + excursion);
    const float v = apInput - t.modulatedCoefficient * apDelayed;
    ticks.write (ap, firstAccess + 4, v);
    const float apOutput = t.modulatedCoefficient * v + apDelayed;

    const float out = ticks.read (half.delay2, static_cast<std::uint32_t> (half.delay2.delay), firstAccess + 7);
    ticks.write (half.delay2, firstAccess + 6, apOutput);
    return out;
}

bool PlateReverb::wroteOnlyZeros (const TankHalf& half, float dampingState) const noexcept
{
    return ring.read (half.allpass1, 1) == 0.0f && ring.read (half.delay1, 1) == 0.0f && ring.read (half.modulatedAllpass, 1) == 0.0f
           && ring.read (half.delay2, 1) == 0.0f && dampingState == 0.0f;
}

template <typename Ticks>
inline float PlateReverb::runTank (Ticks& ticks, Tank& t, float input, float excursionLeft, float excursionRight) noexcept
{
    ticks.write (preDelayLine, preDelayWrite, input);
    const float preDelayed = ticks.read (preDelayLine, static_cast<std::uint32_t> (preDelaySamples), preDelayRead);

    t.bandwidthState += (preDelayed - t.bandwidthState) * t.bandwidthCoefficient;
    float x = t.bandwidthState;
    for (std::size_t i = 0; i < diffusers.size(); ++i)
        allpassTick (ticks, diffusers[i], diffuserCoefficients[i], firstDiffuserAccess + 2 * i, x);

    t.crossFeedIntoRight = runHalf (ticks, t, leftHalf, 0, t.decay * t.crossFeedIntoLeft + x, excursionLeft) * t.decay;
    t.crossFeedIntoLeft = runHalf (ticks, t, rightHalf, 1, t.decay * t.crossFeedIntoRight + x, excursionRight) * t.decay;
    return preDelayed;
}

void PlateReverb::recomputeAccesses() noexcept
{
    const auto at = [] (const ReverbRing::Line& line, int age) { return Access { line.start + static_cast<std::uint32_t> (age), 0 }; };
    accesses[preDelayWrite] = at (preDelayLine, 0);
    accesses[preDelayRead] = at (preDelayLine, preDelaySamples);
    for (std::size_t i = 0; i < diffusers.size(); ++i)
    {
        accesses[firstDiffuserAccess + 2 * i] = at (diffusers[i], 0);
        accesses[firstDiffuserAccess + 2 * i + 1] = at (diffusers[i], diffusers[i].delay);
    }
    const int room = static_cast<int> (std::ceil (excursionAtDesignRate * scale)) + 1;
    std::size_t side = 0;
    for (const auto* half : { &leftHalf, &rightHalf })
    {
        const auto first = firstHalfAccess + accessesPerHalf * side;
        const auto& ap = half->modulatedAllpass;
        accesses[first + 0] = at (half->allpass1, 0);
        accesses[first + 1] = at (half->allpass1, half->allpass1.delay);
        accesses[first + 2] = at (half->delay1, 0);
        accesses[first + 3] = at (half->delay1, half->delay1.delay);
        accesses[first + 4] = at (ap, 0);
        const int shortest = std::max (1, ap.delay - room);
        const int longest = std::max (shortest, std::min (static_cast<int> (ap.span) - 2, ap.delay + room));
        accesses[first + 5] = { ap.start + static_cast<std::uint32_t> (shortest), static_cast<std::uint32_t> (longest + 1 - shortest) };
        modulatedLowestAge[side] = static_cast<std::uint32_t> (shortest);
        modulatedShortest[side] = static_cast<float> (shortest);
        modulatedLongest[side] = static_cast<float> (longest);
        accesses[first + 6] = at (half->delay2, 0);
        accesses[first + 7] = at (half->delay2, half->delay2.delay);
        ++side;
    }
}

int PlateReverb::wrapFreeTicks (int limit) const noexcept
{
    const std::uint32_t position = ring.getPosition();
    const auto last = static_cast<std::uint32_t> (ring.size() - 1);
    auto ticks = static_cast<std::uint32_t> (limit);
    for (const auto& access : accesses)
    {
        // The slots run down one a tick: the stretch ends before the lowest would pass slot 0.
        const std::uint32_t slot = ring.slotAt (position, access.offset);
        if (slot > last - access.width)
            return 0;
        ticks = std::min (ticks, slot + 1u);
    }
    return static_cast<int> (ticks);
}

QUARLOW_ENGINE_CLONES void PlateReverb::runTankStretch (const float* left, const float* right, int count) noexcept
{
    for (int j = 0; j < count;)
    {
        const int n = wrapFreeTicks (count - j);
        if (n == 0)
        {
            MaskedTicks ticks { ring };
            runTank (ticks, tank, (left[j] + right[j]) * 0.5f, leftExcursions[(std::size_t) j], rightExcursions[(std::size_t) j]);
            ring.advance();
            ++j;
            continue;
        }
        DirectTicks ticks { {}, modulatedShortest, modulatedLongest, modulatedLowestAge };
        float* samples = ring.samples();
        for (std::size_t a = 0; a < numAccesses; ++a)
            ticks.slots[a] = samples + ring.slotAt (ring.getPosition(), accesses[a].offset);
        Tank t = tank;
        for (int k = 0; k < n; ++k, ++j)
        {
            ticks.back = -k;
            runTank (ticks, t, (left[j] + right[j]) * 0.5f, leftExcursions[(std::size_t) j], rightExcursions[(std::size_t) j]);
        }
        tank = t;
        ring.advance (static_cast<std::uint32_t> (n));
    }
}

void PlateReverb::nextExcursions (float& left, float& right) noexcept
{
    advanceLfo();
    const float depth = excursionAtDesignRate * scale;
    // A slow LFO: its angle changes quadrant seldom, so the sine may branch on it.
    left = fastSinOfSteadyAngle (lfoPhase) * depth;
    right = fastSinOfSteadyAngle (lfoPhase + rightLfoOffset) * depth;
}

QUARLOW_ENGINE_CLONES void PlateReverb::nextExcursions (int count, float* left, float* right) noexcept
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
        runTankStretch (left + i, right + i, count);
        mixTaps (left + i, right + i, count, firstPosition);
        i += count;
    }
}

QUARLOW_ENGINE_CLONES void PlateReverb::mixTaps (float* left, float* right, int count, std::uint32_t firstPosition) noexcept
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
    MaskedTicks ticks { ring };
    const float preDelayed = runTank (ticks, tank, enabled ? (left + right) * 0.5f : 0.0f, excursionLeft, excursionRight);

    if (enabled)
    {
        mixTaps (&left, &right, 1, ring.getPosition());
        ring.advance();
        silentWrites = 0;
        return;
    }
    // Switched off, the taps are not heard.
    ring.advance();
    // Under flush-to-zero a narrow input bandwidth or heavy damping leaves their low-pass steps
    // too small to move their states, which then stay just above zero and keep the tank from ever
    // going idle. Unheard here, they are let go of.
    constexpr float tiny = 1.0e-20f;
    tank.bandwidthState = flushTiny (tank.bandwidthState, tiny);
    for (auto& state : tank.dampingStates)
        state = flushTiny (state, tiny);

    bool silent = preDelayed == 0.0f && tank.bandwidthState == 0.0f && tank.crossFeedIntoLeft == 0.0f && tank.crossFeedIntoRight == 0.0f
                  && wroteOnlyZeros (leftHalf, tank.dampingStates[0]) && wroteOnlyZeros (rightHalf, tank.dampingStates[1]);
    for (const auto& d : diffusers)
        silent = silent && ring.read (d, 1) == 0.0f;
    silentWrites = silent ? silentWrites + 1 : 0;
    idle = silentWrites >= longestLine;
}
} // namespace quarlow::dsp
