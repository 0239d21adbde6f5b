// What a loaded state leaves behind depends on the state alone: every factory sound loaded over
// the one before it gives what it gives loaded into a fresh instance, to the bit, in the saved
// state, every parameter's value and every value the audio code reads. A value the load moved
// once came back from the parameter tree as "900.0" where the state said "900", so a fresh
// instance saved other bytes than it was given.
#include "processor/QuarlowAudioProcessor.h"

#include <gtest/gtest.h>
#include <cstring>
#include <vector>

namespace
{
struct Loaded
{
    juce::MemoryBlock saved;
    std::vector<std::uint32_t> values, rawValues;
    juce::String presetName;
};

std::uint32_t bitsOf (float value)
{
    std::uint32_t bits = 0;
    std::memcpy (&bits, &value, sizeof (bits));
    return bits;
}

Loaded whatIsLoaded (QuarlowAudioProcessor& processor)
{
    Loaded loaded;
    processor.getStateInformation (loaded.saved);
    const auto& parameters = processor.getRangedParameters();
    const auto& raw = processor.getRawParameterValues();
    for (size_t i = 0; i < parameters.size(); ++i)
    {
        loaded.values.push_back (parameters[i] != nullptr ? bitsOf (parameters[i]->getValue()) : 0u);
        loaded.rawValues.push_back (raw[i] != nullptr ? bitsOf (raw[i]->load()) : 0u);
    }
    loaded.presetName = processor.getPresetName();
    return loaded;
}

void load (QuarlowAudioProcessor& processor, const juce::MemoryBlock& state)
{
    processor.setStateInformation (state.getData(), static_cast<int> (state.getSize()));
}
} // namespace

TEST (StateLoadResult, EveryFactorySoundLoadsTheSameOverAnyOtherAsIntoAFreshInstance)
{
    std::vector<juce::MemoryBlock> states;
    {
        QuarlowAudioProcessor maker;
        for (int p = 0; p < maker.getNumPrograms(); ++p)
        {
            maker.setCurrentProgram (p);
            states.emplace_back();
            maker.getStateInformation (states.back());
        }
    }
    ASSERT_GT (states.size(), 100u);

    std::vector<Loaded> alone;
    for (const auto& state : states)
    {
        QuarlowAudioProcessor fresh;
        load (fresh, state);
        alone.push_back (whatIsLoaded (fresh));
    }

    // Each over the one before it, then each over one far away in the list.
    QuarlowAudioProcessor sequence;
    for (const size_t step : { size_t { 1 }, states.size() / 2 + 1 })
        for (size_t n = 0; n < states.size(); ++n)
        {
            const size_t sound = (n * step) % states.size();
            load (sequence, states[sound]);
            const auto over = whatIsLoaded (sequence);
            ASSERT_TRUE (over.saved == states[sound]) << "sound " << sound;
            ASSERT_TRUE (over.saved == alone[sound].saved) << "sound " << sound;
            ASSERT_EQ (over.values, alone[sound].values) << "sound " << sound;
            ASSERT_EQ (over.rawValues, alone[sound].rawValues) << "sound " << sound;
            ASSERT_EQ (over.presetName, alone[sound].presetName);
        }
}
