#include "FloatAdsr.h"

#include <algorithm>

namespace quarlow::dsp
{
namespace
{
// Steps the level by `step` into out from i on while `inside` holds for it, as stepping value by
// value does; returns where it stopped, with the level at the first value outside. Four at a
// time with one test: the level moves one way only (a float sum with a step of one sign never
// turns back), so when the fourth is inside, the three before it are too.
template <typename Inside>
inline int runStage (float& level, float step, float* out, int i, int numSamples, Inside inside) noexcept
{
    float x = level;
    while (numSamples - i >= 4)
    {
        const float a = x + step, b = a + step, c = b + step, d = c + step;
        if (! inside (d))
            break;
        out[i] = a;
        out[i + 1] = b;
        out[i + 2] = c;
        out[i + 3] = d;
        x = d;
        i += 4;
    }
    while (i < numSamples)
    {
        x += step;
        if (! inside (x))
            break;
        out[i++] = x;
    }
    level = x;
    return i;
}
} // namespace

void FloatAdsr::noteOn() noexcept
{
    if (attackRate > 0.0f)
    {
        state = State::attack;
    }
    else if (decayRate > 0.0f)
    {
        level = 1.0f;
        state = State::decay;
    }
    else
    {
        level = parameters.sustain;
        state = State::sustain;
    }
}

void FloatAdsr::noteOff() noexcept
{
    if (state == State::idle)
        return;
    if (parameters.release > 0.0f)
    {
        releaseRate = static_cast<float> (level / (parameters.release * sampleRate));
        state = State::release;
    }
    else
    {
        reset();
    }
}

void FloatAdsr::render (float* out, int numSamples) noexcept
{
    int i = 0;
    while (i < numSamples)
    {
        switch (state)
        {
            case State::idle:
                std::fill (out + i, out + numSamples, 0.0f);
                return;

            case State::sustain:
                level = parameters.sustain;
                std::fill (out + i, out + numSamples, level);
                return;

            case State::attack:
                i = runStage (level, attackRate, out, i, numSamples, [] (float v) noexcept { return ! (v >= 1.0f); });
                if (i < numSamples)
                {
                    level = 1.0f;
                    goToNextState();
                    out[i++] = level;
                }
                break;

            case State::decay:
            {
                const float sustainLevel = parameters.sustain;
                i = runStage (level, -decayRate, out, i, numSamples, [sustainLevel] (float v) noexcept { return ! (v <= sustainLevel); });
                if (i < numSamples)
                {
                    level = sustainLevel;
                    goToNextState();
                    out[i++] = level;
                }
                break;
            }

            case State::release:
                i = runStage (level, -releaseRate, out, i, numSamples, [] (float v) noexcept { return ! (v <= 0.0f); });
                if (i < numSamples)
                {
                    goToNextState(); // idle: the value that ends the release is 0
                    out[i++] = level;
                }
                break;
        }
    }
}

void FloatAdsr::recalculateRates() noexcept
{
    const auto rate = [this] (float distance, float seconds) noexcept
    { return seconds > 0.0f ? static_cast<float> (distance / (seconds * sampleRate)) : -1.0f; };
    attackRate = rate (1.0f, parameters.attack);
    decayRate = rate (1.0f - parameters.sustain, parameters.decay);
    releaseRate = rate (parameters.sustain, parameters.release);

    if ((state == State::attack && attackRate <= 0.0f) || (state == State::decay && (decayRate <= 0.0f || level <= parameters.sustain))
        || (state == State::release && releaseRate <= 0.0f))
        goToNextState();
}

void FloatAdsr::goToNextState() noexcept
{
    switch (state)
    {
        case State::attack:
            state = decayRate > 0.0f ? State::decay : State::sustain;
            break;
        case State::decay:
            state = State::sustain;
            break;
        case State::release:
            reset();
            break;
        case State::idle:
        case State::sustain:
            break;
    }
}
} // namespace quarlow::dsp
