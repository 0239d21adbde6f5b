#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <unordered_map>
#include <vector>

namespace quarlow
{
// The processor's parameter ids and their indices into its parameter list, hashed once at
// construction: a saved sound names every parameter by its id, and finding each by comparing
// it with every other id made loading a sound quadratic in the number of parameters.
class ParameterIdIndex
{
public:
    ParameterIdIndex() = default;
    // Null entries are left out; of two parameters with one id, the first is found.
    explicit ParameterIdIndex (const std::vector<juce::RangedAudioParameter*>& parameters);

    // The synth's ids at their places in the parameter table, which are a processor's places too:
    // for a reader without a processor at hand (the browser judging a file). Built once.
    static const ParameterIdIndex& ofSynth();

    // The index of the parameter with this id, or -1.
    int find (const juce::String& parameterId) const noexcept;
    // The same for a stored id: -1 unless it is text naming a parameter.
    int find (const juce::var& storedId) const noexcept;

private:
    struct Hash
    {
        std::size_t operator() (const juce::String& text) const noexcept { return text.hash(); }
    };

    std::unordered_map<juce::String, int, Hash> indices;
};
} // namespace quarlow
