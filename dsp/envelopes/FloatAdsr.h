#pragma once

#include "LinearAdsrStages.h"

namespace quarlow::dsp
{
// The framework's linear ADSR (juce::ADSR) value for value, in its float arithmetic, with a
// render of a run of values at once. The oscillators' DCW envelopes have always stepped that
// envelope, and its float accumulation is part of their sound; a run keeps the level in a
// register and takes a stage at a time instead of deciding the stage on every value.
// One difference, as in Envelope: new parameters during a release keep it going from its level.
class FloatAdsr : public LinearAdsrStages<float>
{
public:
    FloatAdsr() noexcept { recalculateRates(); }

    void setSampleRate (double newSampleRate) noexcept { sampleRate = newSampleRate; }
    // Recomputes the stage rates, keeping the level and stage. A running release takes its new
    // time as measured from the level at which it started.
    void setParameters (const Parameters& newParameters) noexcept
    {
        parameters = newParameters;
        recalculateRates();
    }

    // Release from the present level over the release time; with no release time, idle.
    void noteOff() noexcept;

private:
    void recalculateRates() noexcept;

    float releaseStartLevel = 0.0f;
};
} // namespace quarlow::dsp
