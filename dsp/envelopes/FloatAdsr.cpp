#include "FloatAdsr.h"

namespace quarlow::dsp
{
void FloatAdsr::noteOff() noexcept
{
    if (stage == Stage::idle)
        return;
    if (parameters.release > 0.0f)
    {
        releaseStartLevel = level;
        releaseRate = static_cast<float> (releaseStartLevel / (parameters.release * sampleRate));
        stage = Stage::release;
    }
    else
    {
        reset();
    }
}

void FloatAdsr::recalculateRates() noexcept
{
    const auto rate = [this] (float distance, float seconds) noexcept
    { return seconds > 0.0f ? static_cast<float> (distance / (seconds * sampleRate)) : -1.0f; };
    attackRate = rate (1.0f, parameters.attack);
    decayRate = rate (1.0f - parameters.sustain, parameters.decay);
    // Before a note-off a release falls from the sustain level. A running one keeps measuring
    // its time from the level it started at, with the note-off's own arithmetic: rated from the
    // sustain level, as the framework's envelope does, it would drop from its level to 0 in one
    // step when the sustain is 0.
    releaseRate = rate (stage == Stage::release ? releaseStartLevel : parameters.sustain, parameters.release);
    leaveStageWithoutDuration();
}
} // namespace quarlow::dsp
