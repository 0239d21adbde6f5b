/*
 * Keeps parameter values by id in a map that tests fill by hand, and hands out pointers to them as
 * a voice parameter source.
 */
#pragma once

#include "dsp/parameters/VoiceParameterSource.h"

#include <atomic>
#include <map>
#include <memory>

namespace quarlow::test
{
// A parameter source over plain atomics, for driving the matrix without a processor.
class MapParameterSource final : public quarlow::dsp::VoiceParameterSource
{
public:
    void set (const juce::String& id, float value)
    {
        auto& slot = values[id];
        // The atomic is created once and later calls store into it, so a pointer already handed
        // out stays valid and sees each new value.
        if (slot == nullptr)
            slot = std::make_unique<std::atomic<float>> (0.0f);
        slot->store (value);
    }

    std::atomic<float>* getRawParameterValue (juce::StringRef id) const override
    {
        const auto it = values.find (juce::String (id));
        return it != values.end() ? it->second.get() : nullptr;
    }

    juce::NormalisableRange<float> getParameterRange (juce::StringRef, juce::NormalisableRange<float> fallback) const override
    {
        // No ranges are kept, so the caller's own range applies.
        return fallback;
    }

private:
    std::map<juce::String, std::unique_ptr<std::atomic<float>>> values;
};
} // namespace quarlow::test
