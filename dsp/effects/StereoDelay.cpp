/*
 * Produces stereo echoes from two circular lines that share one write index, with the filtered and
 * saturated feedback returning to its own side or crossing over. prepare must come first, as it
 * sizes the lines; update then turns settings into targets and coefficients, and process glides
 * the delay times towards those targets. An enabled block runs on local copies of the state. A
 * switched-off effect goes on feeding its lines without input until they and the filters hold only
 * zeros, after which only the delay times still move.
 */
#include "StereoDelay.h"
#include "dsp/maths/DspMath.h"
#include "dsp/maths/EngineClones.h"
#include "dsp/maths/SameBits.h"
#include "dsp/maths/TanhTableLanes.h"
#include "dsp/parameters/ParameterLimits.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

namespace quarlow::dsp
{
namespace
{
// Rounds up so that indices can wrap with a mask: 5000 gives 8192, and 0 or 1 gives 1.
std::size_t nextPowerOfTwo (std::size_t n) noexcept
{
    std::size_t size = 1;
    while (size < n)
        size <<= 1;
    return size;
}

double usableRate (double rate) noexcept { return std::isfinite (rate) && rate > 0.0 ? rate : 44100.0; }

// One side's feedback filters: tone low-pass, 120 Hz high-pass (the tanh follows, both sides
// at once).
[[gnu::always_inline]] inline float feedbackFilters (float delayed, float& tone, float& highPassX1, float& highPassY1, float toneK,
                                                     float highPassK) noexcept
{
    tone += (delayed - tone) * toneK;
    // A constant input makes tone and highPassX1 cancel, leaving the output to shrink by highPassK
    // per sample. Any offset therefore dies away instead of building up round the feedback loop.
    const float high = (tone - highPassX1 + highPassY1) * highPassK;
    highPassX1 = tone;
    highPassY1 = high;
    return high;
}
} // namespace

void StereoDelay::prepare (double newSampleRate)
{
    sampleRate = usableRate (newSampleRate);
    const auto size = nextPowerOfTwo (static_cast<std::size_t> (std::ceil (maxTimeSeconds * sampleRate)) + 4);
    // The lines must have their new size before applyTime, which limits the time by it, and reset
    // must come last, as it copies the new targets into the current times.
    leftLine.assign (size, 0.0f);
    rightLine.assign (size, 0.0f);
    indexMask = static_cast<std::uint32_t> (size - 1);
    writeIndex = 0;
    recomputeFilterCoefficients();
    // The stored time was in samples at the old rate: convert it, or the echo would drift in time.
    applyTime (timeSeconds);
    reset();
}

void StereoDelay::reset() noexcept
{
    std::fill (leftLine.begin(), leftLine.end(), 0.0f);
    std::fill (rightLine.begin(), rightLine.end(), 0.0f);
    currentDelayLeft = targetDelayLeft;
    currentDelayRight = targetDelayRight;
    toneStateLeft = toneStateRight = 0.0f;
    highPassX1Left = highPassY1Left = highPassX1Right = highPassY1Right = 0.0f;
    writeIndex = 0;
    // The next update then jumps to its time instead of gliding there from the one held before the
    // reset.
    snapToTarget = true;
    silentWrites = 0;
    // Cleared lines hold nothing to play out: a switched-off effect rests from the start.
    idle = true;
}

void StereoDelay::update (const Settings& s) noexcept
{
    enabled = s.enabled;
    pingPong = s.pingPong;

    // A NaN time fails this comparison, so the previous time stays in force; the tone test below
    // works the same way.
    if (std::abs (s.timeMs - lastTimeMs) >= 1.0e-6f)
    {
        lastTimeMs = s.timeMs;
        applyTime (s.timeMs * 0.001);
    }
    // This has to follow applyTime, so that the jump lands on the time just requested.
    if (snapToTarget)
    {
        currentDelayLeft = targetDelayLeft;
        currentDelayRight = targetDelayRight;
        snapToTarget = false;
    }

    feedback = std::clamp (s.feedback, lowest (params::delayFeedback), highest (params::delayFeedback));

    const float newTone = std::clamp (s.toneHz, lowest (params::delayTone), highest (params::delayTone));
    if (std::abs (newTone - tone) >= 0.001f)
    {
        tone = newTone;
        recomputeFilterCoefficients();
    }

    mix = std::clamp (s.mix, lowest (params::delayMix), highest (params::delayMix));
}

void StereoDelay::applyTime (double seconds) noexcept
{
    double longest = maxTimeSeconds;
    // Interpolation also reads one sample beyond the whole delay, so the longest is the size less
    // 2: in a line of 8 a delay of 6 reads 6 and 7 samples back, and 8 back would be the write
    // slot itself. Before prepare the lines are empty and only maxTimeSeconds limits the time.
    if (leftLine.size() > 2)
        longest = std::min (longest, static_cast<double> (leftLine.size() - 2) / sampleRate);

    timeSeconds = std::clamp (seconds, 0.001, longest);
    // At least one sample, so the read never lands on the slot about to be written (rates below 1 kHz).
    const auto samples = static_cast<float> (std::max (1.0, sampleRate * timeSeconds));
    targetDelayLeft = targetDelayRight = samples;
}

void StereoDelay::recomputeFilterCoefficients() noexcept
{
    toneCoefficient = static_cast<float> (1.0 - std::exp (-twoPi * tone / sampleRate));
    highPassCoefficient = static_cast<float> (std::exp (-753.98224 / sampleRate)); // one pole at 120 Hz
    // A time constant of 30 ms: at 48 kHz the coefficient is about 1/1440, so 1440 samples cover
    // some 63% of a change of time.
    smoothingCoefficient = static_cast<float> (1.0 - std::exp (-1.0 / (0.03 * sampleRate)));
}

float StereoDelay::readLine (const float* line, std::uint32_t index, std::uint32_t mask, float delaySamples) noexcept
{
    // Split the distance before subtracting it from the write index: a float index near 2^18 would
    // keep only 1/32 of a sample of the fraction and make gliding times crackle.
    const auto whole = static_cast<std::uint32_t> (delaySamples);
    const float fraction = delaySamples - static_cast<float> (whole);
    // Unsigned subtraction wraps and the mask brings it back into the line. With index 10, mask
    // 1023 and a delay of 100.25, newer is slot 934 and older 933, mixed 0.75 to 0.25.
    const auto newer = (index - whole) & mask;
    const auto older = (newer - 1u) & mask;
    return line[newer] + (line[older] - line[newer]) * fraction;
}

void StereoDelay::process (float* left, float* right, int numSamples) noexcept
{
    if (leftLine.empty())
        return;
    if (enabled)
    {
        processEnabled (left, right, numSamples);
        return;
    }
    // Goes sample by sample because the tail can run out inside the block; from that sample on the
    // audio is left as it is and only the times glide.
    for (int i = 0; i < numSamples; ++i)
    {
        if (idle && ! enabled)
        {
            glideIdle (numSamples - i);
            return;
        }
        process (left[i], right[i]);
    }
}

void StereoDelay::glideIdle (int numSamples) noexcept
{
    // Once a glide step no longer moves a time, no later step will: the rest of the block is done.
    for (int i = 0; i < numSamples; ++i)
    {
        const float newLeft = currentDelayLeft + (targetDelayLeft - currentDelayLeft) * smoothingCoefficient;
        const float newRight = currentDelayRight + (targetDelayRight - currentDelayRight) * smoothingCoefficient;
        // Tests for a step without movement, not for arrival, since rounding can stop the glide
        // short: near 24000 samples a float resolves about 0.002, so at 48 kHz steps vanish some
        // 1.4 samples from the target.
        if (newLeft == currentDelayLeft && newRight == currentDelayRight)
            return;
        currentDelayLeft = newLeft;
        currentDelayRight = newRight;
    }
}

// Reads at the current delay times as they stand; it does not glide them.
void StereoDelay::processActive (float& left, float& right) noexcept
{
    idle = false;

    const float a = readLine (leftLine.data(), writeIndex, indexMask, currentDelayLeft);
    const float b = readLine (rightLine.data(), writeIndex, indexMask, currentDelayRight);

    const auto [feedbackLeft, feedbackRight] =
        tanhByTablePair (feedbackFilters (a, toneStateLeft, highPassX1Left, highPassY1Left, toneCoefficient, highPassCoefficient),
                         feedbackFilters (b, toneStateRight, highPassX1Right, highPassY1Right, toneCoefficient, highPassCoefficient));

    // Switched off, the lines take no new input but still recirculate their feedback, so the tail
    // decays unheard.
    const float inLeft = enabled ? left : 0.0f;
    const float inRight = enabled ? right : 0.0f;

    // In ping-pong both the input and the feedback change sides: a click on the left enters the
    // right line, sounds there after one delay, then returns through the left line.
    const float intoLeft = pingPong ? feedback * feedbackRight + inRight : feedback * feedbackLeft + inLeft;
    const float intoRight = pingPong ? feedback * feedbackLeft + inLeft : feedback * feedbackRight + inRight;
    leftLine[writeIndex] = intoLeft;
    rightLine[writeIndex] = intoRight;
    writeIndex = (writeIndex + 1) & indexMask;

    if (enabled || intoLeft != 0.0f || intoRight != 0.0f)
    {
        silentWrites = 0;
    }
    else if (++silentWrites > indexMask)
    {
        idle = toneStateLeft == 0.0f && toneStateRight == 0.0f && highPassX1Left == 0.0f && highPassY1Left == 0.0f
               && highPassX1Right == 0.0f && highPassY1Right == 0.0f;
        // Held at the limit so that, while the filters still ring, the next silent sample passes
        // the test again and rechecks them.
        silentWrites = indexMask;
    }

    if (enabled)
    {
        left += (a - left) * mix;
        right += (b - right) * mix;
    }
}

QUARLOW_ENGINE_CLONES void StereoDelay::processEnabled (float* left, float* right, int numSamples) noexcept
{
    idle = false;
    silentWrites = 0;

    float* const lineLeft = leftLine.data();
    float* const lineRight = rightLine.data();
    const std::uint32_t mask = indexMask;
    std::uint32_t index = writeIndex;
    float delayLeft = currentDelayLeft, delayRight = currentDelayRight;
    const float goalLeft = targetDelayLeft, goalRight = targetDelayRight, smoothing = smoothingCoefficient;
    const float toneK = toneCoefficient, highPassK = highPassCoefficient, amount = feedback, wetMix = mix;
    const bool crossed = pingPong;
    float toneLeft = toneStateLeft, toneRight = toneStateRight;
    float x1Left = highPassX1Left, y1Left = highPassY1Left, x1Right = highPassX1Right, y1Right = highPassY1Right;

    // Once a glide step leaves both times as they are, every later one in the block does (the
    // goals and the coefficient hold over it): the steps go, and with them the split of each time
    // into whole samples and a fraction, the same on every sample then.
    const auto run = [&] (auto settledConstant) noexcept QUARLOW_INLINE_LAMBDA
    {
        constexpr bool settled = decltype (settledConstant)::value;
        const auto wholeLeft = static_cast<std::uint32_t> (delayLeft), wholeRight = static_cast<std::uint32_t> (delayRight);
        const float fractionLeft = delayLeft - static_cast<float> (wholeLeft), fractionRight = delayRight - static_cast<float> (wholeRight);
        const auto settledRead = [mask] (const float* line, std::uint32_t at, std::uint32_t whole, float fraction) noexcept
                                     QUARLOW_INLINE_LAMBDA
        {
            // readLine's operations with the split done once.
            const auto newer = (at - whole) & mask;
            const auto older = (newer - 1u) & mask;
            return line[newer] + (line[older] - line[newer]) * fraction;
        };
        for (int i = 0; i < numSamples; ++i)
        {
            float a, b;
            if constexpr (settled)
            {
                a = settledRead (lineLeft, index, wholeLeft, fractionLeft);
                b = settledRead (lineRight, index, wholeRight, fractionRight);
            }
            else
            {
                // The step comes before the read, so even the first sample of a block is read at a
                // moved time.
                delayLeft += (goalLeft - delayLeft) * smoothing;
                delayRight += (goalRight - delayRight) * smoothing;
                a = readLine (lineLeft, index, mask, delayLeft);
                b = readLine (lineRight, index, mask, delayRight);
            }

            const auto [feedbackLeft, feedbackRight] = tanhByTablePair (feedbackFilters (a, toneLeft, x1Left, y1Left, toneK, highPassK),
                                                                        feedbackFilters (b, toneRight, x1Right, y1Right, toneK, highPassK));

            // Both inputs are taken before the outputs overwrite them in place, as the line writes
            // and the mix still need them.
            const float inLeft = left[i];
            const float inRight = right[i];
            lineLeft[index] = crossed ? amount * feedbackRight + inRight : amount * feedbackLeft + inLeft;
            lineRight[index] = crossed ? amount * feedbackLeft + inLeft : amount * feedbackRight + inRight;
            index = (index + 1) & mask;

            left[i] = inLeft + (a - inLeft) * wetMix;
            right[i] = inRight + (b - inRight) * wetMix;
        }
    };
    // Tries one step with the loop's own arithmetic. Both times must hold still to take the
    // settled loop; if they come to rest partway through a block, the gliding loop finishes it and
    // the next block switches.
    const bool settled = sameBits (delayLeft + (goalLeft - delayLeft) * smoothing, delayLeft)
                         && sameBits (delayRight + (goalRight - delayRight) * smoothing, delayRight);
    if (settled)
        run (std::true_type {});
    else
        run (std::false_type {});

    // The next block resumes from these; leaving one out would break the echo or filter state at
    // the block boundary.
    writeIndex = index;
    currentDelayLeft = delayLeft;
    currentDelayRight = delayRight;
    toneStateLeft = toneLeft;
    toneStateRight = toneRight;
    highPassX1Left = x1Left;
    highPassY1Left = y1Left;
    highPassX1Right = x1Right;
    highPassY1Right = y1Right;
}
} // namespace quarlow::dsp
