#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

namespace quarlow::dsp
{
// The framework's linear ADSR (juce::ADSR) value for value, in its float arithmetic, with a
// render of a run of values at once. The oscillators' DCW envelopes have always stepped that
// envelope, and its float accumulation is part of their sound; a run keeps the level in a
// register and takes a stage at a time instead of deciding the stage on every value.
class FloatAdsr
{
public:
    using Parameters = juce::ADSR::Parameters;

    FloatAdsr() noexcept { recalculateRates(); }

    void setSampleRate (double newSampleRate) noexcept { sampleRate = newSampleRate; }
    void setParameters (const Parameters& newParameters) noexcept
    {
        parameters = newParameters;
        recalculateRates();
    }
    const Parameters& getParameters() const noexcept { return parameters; }
    bool isActive() const noexcept { return state != State::idle; }

    void reset() noexcept
    {
        level = 0.0f;
        state = State::idle;
    }
    void noteOn() noexcept;
    void noteOff() noexcept;

    float getNextSample() noexcept;

    // The next numSamples values of getNextSample into out.
    void render (float* out, int numSamples) noexcept;

private:
    enum class State
    {
        idle,
        attack,
        decay,
        sustain,
        release
    };

    void recalculateRates() noexcept;
    void goToNextState() noexcept;

    State state = State::idle;
    Parameters parameters;
    double sampleRate = 44100.0;
    float level = 0.0f, attackRate = 0.0f, decayRate = 0.0f, releaseRate = 0.0f;
};

inline float FloatAdsr::getNextSample() noexcept
{
    switch (state)
    {
        case State::idle:
            return 0.0f;
        case State::attack:
            level += attackRate;
            if (level >= 1.0f)
            {
                level = 1.0f;
                goToNextState();
            }
            break;
        case State::decay:
            level -= decayRate;
            if (level <= parameters.sustain)
            {
                level = parameters.sustain;
                goToNextState();
            }
            break;
        case State::sustain:
            level = parameters.sustain;
            break;
        case State::release:
            level -= releaseRate;
            if (level <= 0.0f)
                goToNextState();
            break;
    }
    return level;
}
} // namespace quarlow::dsp
