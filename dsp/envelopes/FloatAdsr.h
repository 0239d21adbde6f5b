#pragma once

#include "LinearAdsrStages.h"

namespace quarlow::dsp
{
// The framework's linear ADSR (juce::ADSR) value for value, in its float arithmetic, with a
// render of a run of values at once. The oscillators' DCW envelopes have always stepped that
// envelope, and its float accumulation is part of their sound; a run keeps the level in a
// register and takes a stage at a time instead of deciding the stage on every value.
class FloatAdsr : public LinearAdsrStages<float>
{
public:
    FloatAdsr() noexcept { recalculateRates(); }

    void setSampleRate (double newSampleRate) noexcept { sampleRate = newSampleRate; }
    void setParameters (const Parameters& newParameters) noexcept
    {
        parameters = newParameters;
        recalculateRates();
    }

    // Release from the present level over the release time, the rate fixed now; with no
    // release time, idle.
    void noteOff() noexcept;

private:
    void recalculateRates() noexcept;
};
} // namespace quarlow::dsp
