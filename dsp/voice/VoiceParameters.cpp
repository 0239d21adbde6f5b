/*
 * Looks up the voice's raw parameter pointers by ID in a source, so that later reads need no
 * lookup, and cleans envelope values as they are read.
 */
#include "VoiceParameters.h"

namespace quarlow::dsp
{
void VoiceParameters::bindSingles (const VoiceParameterSource& source)
{
    // Slots are matched by position, so voiceParameterIds must keep the order of the VoiceParam
    // values that index pointers.
    for (std::size_t i = 0; i < pointers.size(); ++i)
        pointers[i] = source.getRawParameterValue (voiceParameterIds[i]);
}

void VoiceParameters::bindEnvelopesAndLfo (const VoiceParameterSource& source)
{
    ampEnvelope.bind (source, params::ampAttack, params::ampDecay, params::ampSustain, params::ampRelease);
    filterEnvelope.bind (source, params::filterAttack, params::filterDecay, params::filterSustain, params::filterRelease);
    osc1DcwEnvelope.bind (source, params::osc1DcwAttack, params::osc1DcwDecay, params::osc1DcwSustain, params::osc1DcwRelease);
    osc2DcwEnvelope.bind (source, params::osc2DcwAttack, params::osc2DcwDecay, params::osc2DcwSustain, params::osc2DcwRelease);
    // These four are also bound in the filterEnvelope group above; the order here sets the stage
    // numbers of filterEnvelopeValue().
    const params::Parameter* stages[] = { &params::filterAttack, &params::filterDecay, &params::filterSustain, &params::filterRelease };
    for (std::size_t i = 0; i < filterEnvelopeTimes.size(); ++i)
        filterEnvelopeTimes[i] = source.getRawParameterValue (stages[i]->id);

    lfo1Shape = source.getRawParameterValue (params::lfo1Shape.id);
    lfo1Sync = source.getRawParameterValue (params::lfo1Sync.id);
    lfo1RateRange = source.getParameterRange (params::lfo1Rate.id, lfo1RateRange);
}

juce::ADSR::Parameters VoiceParameters::readGroup (const EnvelopeParameterGroup& group) noexcept
{
    auto p = group.read();
    // Each field is tested separately, so one bad value leaves the other three intact.
    for (float* v : { &p.attack, &p.decay, &p.sustain, &p.release })
        if (! std::isfinite (*v))
            *v = 0.0f;
    return p;
}
} // namespace quarlow::dsp
