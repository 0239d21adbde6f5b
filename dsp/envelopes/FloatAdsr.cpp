#include "FloatAdsr.h"

namespace quarlow::dsp
{
void FloatAdsr::noteOff() noexcept
{
    if (stage == Stage::idle)
        return;
    if (parameters.release > 0.0f)
    {
        releaseRate = static_cast<float> (level / (parameters.release * sampleRate));
        stage = Stage::release;
    }
    else
    {
        reset();
    }
}

void FloatAdsr::recalculateRates() noexcept
{
    // As the framework's: a release's rate comes from the sustain level until a note-off.
    const auto rate = [this] (float distance, float seconds) noexcept
    { return seconds > 0.0f ? static_cast<float> (distance / (seconds * sampleRate)) : -1.0f; };
    attackRate = rate (1.0f, parameters.attack);
    decayRate = rate (1.0f - parameters.sustain, parameters.decay);
    releaseRate = rate (parameters.sustain, parameters.release);
    leaveStageWithoutDuration();
}
} // namespace quarlow::dsp
