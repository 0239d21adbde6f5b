#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

namespace quarlow::dsp
{
// The envelope parameters last sent to a group of envelopes, so that the per-block set-up
// only pays for a rate recomputation when a value really changed (exact comparison).
class EnvelopeParameterCache
{
public:
    // True when the parameters differ from the cached ones or nothing is cached yet; the
    // caller then sends them. Either way they become the cached parameters.
    bool update (const juce::ADSR::Parameters& parameters) noexcept
    {
        const bool changed = ! valid
                          || parameters.attack != cached.attack
                          || parameters.decay != cached.decay
                          || parameters.sustain != cached.sustain
                          || parameters.release != cached.release;
        cached = parameters;
        valid = true;
        return changed;
    }

    // Records parameters that were sent unconditionally (note-on).
    void store (const juce::ADSR::Parameters& parameters) noexcept
    {
        cached = parameters;
        valid = true;
    }

    // Forget, so that the next update sends again (voice reset).
    void invalidate() noexcept { valid = false; }

    bool isValid() const noexcept { return valid; }
    const juce::ADSR::Parameters& get() const noexcept { return cached; }

private:
    juce::ADSR::Parameters cached;
    bool valid = false;
};
} // namespace quarlow::dsp
