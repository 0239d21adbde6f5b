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
                // Locals: the output could alias the members as far as the compiler knows.
                double x = level;
                const double rate = attackRate;
                while (i < numSamples)
                {
                    x += rate;
                    if (x >= 1.0)
                        break;
                    out[i++] = static_cast<float> (x);
                }
                level = x;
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
                double x = level;
                const double rate = decayRate, sustainLevel = parameters.sustain;
                while (i < numSamples)
                {
                    x -= rate;
                    if (x <= sustainLevel)
                        break;
                    out[i++] = static_cast<float> (x);
                }
                level = x;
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
                double x = level;
                const double rate = releaseRate;
                while (i < numSamples)
                {
                    x -= rate;
                    if (x <= 0.0)
                        break;
                    out[i++] = static_cast<float> (x);
                }
                level = x;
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
