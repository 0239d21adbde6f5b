#include "Envelope.h"

#include <algorithm>
#include <cmath>

namespace quarlow::dsp
{
namespace
{
// Level change per sample to cover `distance` in `seconds`; -1 marks a stage without duration.
double stageRate (double distance, float seconds, double sampleRate) noexcept
{
    return seconds > 0.0f ? distance / (static_cast<double> (seconds) * sampleRate) : -1.0;
}

// Steps the level x by `step` into out from i on while `inside` holds for it, as stepping
// sample by sample does: returns where it stopped, x at the first value outside. The level
// goes through a local: the output could alias the members as far as the compiler knows.
template <typename Inside>
inline int runStage (double& x, double step, float* out, int i, int numSamples, Inside inside) noexcept
{
    // Four at a time with one test: the level moves one way only, so when the fourth value is
    // still inside the stage the three before it are too.
    double level = x;
    while (numSamples - i >= 4)
    {
        const double a = level + step, b = a + step, c = b + step, d = c + step;
        if (! inside (d))
            break;
        out[i] = static_cast<float> (a);
        out[i + 1] = static_cast<float> (b);
        out[i + 2] = static_cast<float> (c);
        out[i + 3] = static_cast<float> (d);
        level = d;
        i += 4;
    }
    while (i < numSamples)
    {
        level += step;
        if (! inside (level))
            break;
        out[i++] = static_cast<float> (level);
    }
    x = level;
    return i;
}
} // namespace

void Envelope::setSampleRate (double newSampleRate) noexcept
{
    if (std::isfinite (newSampleRate) && newSampleRate > 0.0)
        sampleRate = newSampleRate;
}

void Envelope::setParameters (const Parameters& newParameters) noexcept
{
    parameters = newParameters;
    recalculateRates();
}

void Envelope::reset() noexcept
{
    level = 0.0;
    stage = Stage::idle;
}

void Envelope::noteOn() noexcept
{
    if (attackRate > 0.0)
    {
        stage = Stage::attack;
    }
    else if (decayRate > 0.0)
    {
        level = 1.0;
        stage = Stage::decay;
    }
    else
    {
        level = parameters.sustain;
        stage = Stage::sustain;
    }
}

void Envelope::noteOff() noexcept
{
    if (stage == Stage::idle)
        return;

    if (parameters.release > 0.0f)
    {
        releaseStartLevel = level;
        releaseRate = stageRate (releaseStartLevel, parameters.release, sampleRate);
        stage = Stage::release;
    }
    else
    {
        reset();
    }
}

int Envelope::render (float* out, int numSamples, bool stopAtIdle) noexcept
{
    int i = 0;
    while (i < numSamples)
    {
        switch (stage)
        {
            case Stage::idle:
                std::fill (out + i, out + numSamples, 0.0f);
                return numSamples;

            case Stage::sustain:
                level = parameters.sustain;
                std::fill (out + i, out + numSamples, static_cast<float> (level));
                return numSamples;

            case Stage::attack:
            {
                i = runStage (level, attackRate, out, i, numSamples, [] (double v) noexcept { return ! (v >= 1.0); });
                if (i < numSamples)
                {
                    level = 1.0;
                    goToNextStage();
                    out[i++] = 1.0f;
                }
                break;
            }

            case Stage::decay:
            {
                const double sustainLevel = parameters.sustain;
                i = runStage (level, -decayRate, out, i, numSamples, [sustainLevel] (double v) noexcept { return ! (v <= sustainLevel); });
                if (i < numSamples)
                {
                    level = parameters.sustain;
                    goToNextStage();
                    out[i++] = static_cast<float> (level);
                }
                break;
            }

            case Stage::release:
            {
                i = runStage (level, -releaseRate, out, i, numSamples, [] (double v) noexcept { return ! (v <= 0.0); });
                if (i < numSamples)
                {
                    goToNextStage();
                    out[i++] = static_cast<float> (level);
                    if (stopAtIdle)
                        return i;
                }
                break;
            }
        }
    }
    return numSamples;
}

void Envelope::recalculateRates() noexcept
{
    attackRate = stageRate (1.0, parameters.attack, sampleRate);
    decayRate = stageRate (1.0 - static_cast<double> (parameters.sustain), parameters.decay, sampleRate);
    // A running release keeps measuring its time from the level it started at. (Measuring
    // from the sustain level, as before the note-off, would stop a release dead when the
    // sustain is 0: the level would drop to 0 in one sample, an audible click.)
    releaseRate = stageRate (stage == Stage::release ? releaseStartLevel : static_cast<double> (parameters.sustain),
                             parameters.release,
                             sampleRate);

    if ((stage == Stage::attack && attackRate <= 0.0)
        || (stage == Stage::decay && (decayRate <= 0.0 || level <= parameters.sustain))
        || (stage == Stage::release && releaseRate <= 0.0))
    {
        goToNextStage();
    }
}

void Envelope::goToNextStage() noexcept
{
    switch (stage)
    {
        case Stage::attack:
            stage = decayRate > 0.0 ? Stage::decay : Stage::sustain;
            break;
        case Stage::decay:
            stage = Stage::sustain;
            break;
        case Stage::release:
            reset();
            break;
        case Stage::idle:
        case Stage::sustain:
            break;
    }
}
} // namespace quarlow::dsp
