#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

namespace quarlow::dsp
{
// Linear ADSR with the framework envelope's interface and stage logic (juce::ADSR), but with
// its level and rates kept in double precision. The framework's float accumulation makes
// long stages run off by up to a percent or two (a 10 s stage at 96 kHz ends almost 200 ms
// late); here every stage lasts its time to within one sample.
class Envelope
{
public:
    using Parameters = juce::ADSR::Parameters;

    // A non-positive or non-finite rate is ignored.
    void setSampleRate (double newSampleRate) noexcept;

    // Recomputes the stage rates. The envelope keeps its level and stage: a running stage
    // continues at its new rate, and a stage that no longer has a duration ends at once. A
    // running release takes its new time as measured from the level at which it started.
    void setParameters (const Parameters& newParameters) noexcept;
    const Parameters& getParameters() const noexcept { return parameters; }

    bool isActive() const noexcept { return stage != Stage::idle; }

    // Idle, level 0.
    void reset() noexcept;

    // Attack from the present level (no jump to 0 on a retrigger); with no attack time, decay
    // from 1; with neither, straight to the sustain level.
    void noteOn() noexcept;

    // Linear release from the present level over the release time; with no release time, idle.
    void noteOff() noexcept;

    // One sample at the envelope's rate. Inline: the voice steps four envelopes per sample.
    float getNextSample() noexcept
    {
        switch (stage)
        {
            case Stage::idle:
                return 0.0f;

            case Stage::attack:
                level += attackRate;
                if (level >= 1.0)
                {
                    level = 1.0;
                    goToNextStage();
                }
                break;

            case Stage::decay:
                level -= decayRate;
                if (level <= parameters.sustain)
                {
                    level = parameters.sustain;
                    goToNextStage();
                }
                break;

            case Stage::sustain:
                level = parameters.sustain;
                break;

            case Stage::release:
                level -= releaseRate;
                if (level <= 0.0)
                    goToNextStage();
                break;
        }

        return static_cast<float> (level);
    }

    // The next numSamples values into out, each the one getNextSample would give, a stage at a
    // time. With stopAtIdle it stops after the value at which the envelope falls idle and
    // returns how many it wrote; otherwise it writes and returns numSamples.
    int render (float* out, int numSamples, bool stopAtIdle) noexcept;

private:
    enum class Stage
    {
        idle,
        attack,
        decay,
        sustain,
        release
    };

    void recalculateRates() noexcept;
    void goToNextStage() noexcept;

    Parameters parameters;
    double sampleRate = 44100.0;
    double level = 0.0;
    double releaseStartLevel = 0.0;
    double attackRate = 0.0, decayRate = 0.0, releaseRate = 0.0;
    Stage stage = Stage::idle;
};
} // namespace quarlow::dsp
