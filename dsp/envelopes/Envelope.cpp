#include "Envelope.h"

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
    leaveStageWithoutDuration();
}
} // namespace quarlow::dsp
