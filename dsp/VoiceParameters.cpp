/*
 * Looks up the voice's parameters by ID and keeps the results, so that later reads such as
 * readGroup need no lookup by name.
 */
#include "VoiceParameters.h"

namespace quarlow::dsp
{
void VoiceParameters::bindSingles (const VoiceParameterSource& source)
{
    // The two arrays run in parallel, so the order of voiceParameterIds decides which parameter
    // each pointer belongs to.
    for (std::size_t i = 0; i < pointers.size(); ++i)
        pointers[i] = source.getRawParameterValue (voiceParameterIds[i]);
}

void VoiceParameters::bindEnvelopesAndLfo (const VoiceParameterSource& source)
{
    ampEnvelope.bind (source, "amp");
    filterEnvelope.bind (source, "filter");
    osc1DcwEnvelope.bind (source, "osc1Dcw");
    osc2DcwEnvelope.bind (source, "osc2Dcw");
    const char* stageNames[] = { "filterAttack", "filterDecay", "filterSustain", "filterRelease" };
    for (std::size_t i = 0; i < filterEnvelopeTimes.size(); ++i)
        filterEnvelopeTimes[i] = source.getRawParameterValue (stageNames[i]);

    lfo1Shape = source.getRawParameterValue ("lfo1Shape");
    lfo1Sync = source.getRawParameterValue ("lfo1Sync");
    lfo1RateRange = source.getParameterRange ("lfo1Rate", lfo1RateRange);
}

juce::ADSR::Parameters VoiceParameters::readGroup (const EnvelopeParameterGroup& group) noexcept
{
    auto p = group.read();
    // A NaN or infinite value becomes 0 on its own; the other three keep theirs.
    for (float* v : { &p.attack, &p.decay, &p.sustain, &p.release })
        if (! std::isfinite (*v))
            *v = 0.0f;
    return p;
}
} // namespace quarlow::dsp
