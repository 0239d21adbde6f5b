/*
 * Finds four envelope parameters by prefixed name in bind, so that read only has to load their
 * current values.
 */
#include "EnvelopeParameterGroup.h"

namespace quarlow::dsp
{
namespace
{
float readOrZero (const std::atomic<float>* value) noexcept
{
    // Null pointers read as 0; relaxed loads are independent, so one read can mix old and new
    // settings.
    return value != nullptr ? value->load (std::memory_order_relaxed) : 0.0f;
}
} // namespace

void EnvelopeParameterGroup::bind (const VoiceParameterSource& source, const juce::String& prefix)
{
    attack = source.getRawParameterValue (prefix + "Attack");
    decay = source.getRawParameterValue (prefix + "Decay");
    sustain = source.getRawParameterValue (prefix + "Sustain");
    release = source.getRawParameterValue (prefix + "Release");
}

juce::ADSR::Parameters EnvelopeParameterGroup::read() const noexcept
{
    return { readOrZero (attack), readOrZero (decay), readOrZero (sustain), readOrZero (release) };
}
} // namespace quarlow::dsp
