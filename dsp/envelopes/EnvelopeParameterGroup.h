#pragma once

#include "dsp/parameters/VoiceParameterSource.h"

#include "parameters/ParameterFacts.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <atomic>

namespace quarlow::dsp
{
// The four raw parameters of one envelope: the prefix followed by "Attack", "Decay",
// "Sustain" and "Release". Bound at prepare; read on the audio thread.
class EnvelopeParameterGroup
{
public:
    void bind (const VoiceParameterSource& source, const juce::String& prefix);

    // The same, for the four rows of the parameter table given.
    void bind (const VoiceParameterSource& source, const params::Parameter& attackRow, const params::Parameter& decayRow,
               const params::Parameter& sustainRow, const params::Parameter& releaseRow);

    // The present raw values; a parameter that was not found reads as 0.
    juce::ADSR::Parameters read() const noexcept;

private:
    std::atomic<float>* attack = nullptr;
    std::atomic<float>* decay = nullptr;
    std::atomic<float>* sustain = nullptr;
    std::atomic<float>* release = nullptr;
};
} // namespace quarlow::dsp
