/*
 * Looks up an envelope's four parameters in bind and keeps the pointers, so that read only loads
 * the current values and needs no lookup by name. Call bind first.
 */
#include "EnvelopeParameterGroup.h"

namespace quarlow::dsp
{
namespace
{
// A null pointer reads as 0, so read needs no check of its own.
float readOrZero (const std::atomic<float>* value) noexcept
{
    return value != nullptr ? value->load (std::memory_order_relaxed) : 0.0f;
}
} // namespace

void EnvelopeParameterGroup::bind (const VoiceParameterSource& source, const juce::String& prefix)
{
    // The suffixes are part of the parameter names: prefix "x" looks up "xAttack".
    attack = source.getRawParameterValue (prefix + "Attack");
    decay = source.getRawParameterValue (prefix + "Decay");
    sustain = source.getRawParameterValue (prefix + "Sustain");
    release = source.getRawParameterValue (prefix + "Release");
}

// Takes each name from its own row, so the four need not share a prefix.
void EnvelopeParameterGroup::bind (const VoiceParameterSource& source, const params::Parameter& attackRow,
                                   const params::Parameter& decayRow, const params::Parameter& sustainRow,
                                   const params::Parameter& releaseRow)
{
    attack = source.getRawParameterValue (attackRow.id);
    decay = source.getRawParameterValue (decayRow.id);
    sustain = source.getRawParameterValue (sustainRow.id);
    release = source.getRawParameterValue (releaseRow.id);
}

juce::ADSR::Parameters EnvelopeParameterGroup::read() const noexcept
{
    return { readOrZero (attack), readOrZero (decay), readOrZero (sustain), readOrZero (release) };
}
} // namespace quarlow::dsp
