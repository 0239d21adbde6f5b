#pragma once

#include "LinearAdsrStages.h"

namespace quarlow::dsp
{
// Linear ADSR with the framework envelope's interface and stage logic (juce::ADSR), but with
// its level and rates kept in double precision. The framework's float accumulation makes
// long stages run off by up to a percent or two (a 10 s stage at 96 kHz ends almost 200 ms
// late); here every stage lasts its time to within one sample.
class Envelope : public LinearAdsrStages<double>
{
public:
    // A non-positive or non-finite rate is ignored.
    void setSampleRate (double newSampleRate) noexcept;

    // Recomputes the stage rates. The envelope keeps its level and stage: a running stage
    // continues at its new rate, and a stage that no longer has a duration ends at once. A
    // running release takes its new time as measured from the level at which it started.
    void setParameters (const Parameters& newParameters) noexcept;

    // Linear release from the present level over the release time; with no release time, idle.
    void noteOff() noexcept;

private:
    void recalculateRates() noexcept;

    double releaseStartLevel = 0.0;
};
} // namespace quarlow::dsp
