/*
 * Works out a modulated copy of an envelope's settings, leaving the base untouched.
 */
#include "EnvelopeModulation.h"

#include <algorithm>
#include <cmath>

namespace quarlow::dsp
{
juce::ADSR::Parameters modulateEnvelope (const juce::ADSR::Parameters& base, const EnvelopeModulation& modulation) noexcept
{
    // One octave up turns 0.2 s into 0.4 s; sustain 0.8 offset by 0.5 clamps to 1.
    return { std::exp2 (modulation.attackOctaves) * base.attack,
             std::exp2 (modulation.decayOctaves) * base.decay,
             std::clamp (base.sustain + modulation.sustainOffset, 0.0f, 1.0f),
             std::exp2 (modulation.releaseOctaves) * base.release };
}
} // namespace quarlow::dsp
