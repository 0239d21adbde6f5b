#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

namespace quarlow::dsp
{
// What the modulation matrix does to one envelope: times move in octaves, sustain is offset.
struct EnvelopeModulation
{
    float attackOctaves = 0.0f;
    float decayOctaves = 0.0f;
    float sustainOffset = 0.0f;
    float releaseOctaves = 0.0f;

    // Four consecutive amounts in attack, decay, sustain, release order.
    static EnvelopeModulation fromAmounts (const float* fourAmounts) noexcept
    {
        return { fourAmounts[0], fourAmounts[1], fourAmounts[2], fourAmounts[3] };
    }
};

// Envelope parameters from base values (seconds, sustain 0..1) and their modulation:
// each time is multiplied by 2^octaves, the sustain is offset and clamped to 0..1.
juce::ADSR::Parameters modulateEnvelope (const juce::ADSR::Parameters& base, const EnvelopeModulation& modulation) noexcept;
} // namespace quarlow::dsp
