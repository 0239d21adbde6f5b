/*
 * Describes the reverb card as data: reverbSpec() pairs each short label with a parameter id, a
 * value format and a longer text, and the constructor passes the result to EffectCard.
 */
#include "ReverbCard.h"
#include "parameters/ParameterTable.h"

#include "EffectValueFormats.h"

namespace quarlow::ui::widgets
{
namespace
{
EffectCardSpec reverbSpec()
{
    // The closing list stays empty here, whereas the post EQ card names its notch frequency there.
    return { "REVERB",
        { params::reverbEnable.id, "Reverb enable", "Enable plate reverb." },
        { },
        {
          { "PRE", params::reverbPredelayMs.id, effect_formats::wholeMilliseconds, "Pre-delay" },
          { "BW", params::reverbBandwidth.id, formatPercent, "Reverb bandwidth" },
          { "DECAY", params::reverbDecay.id, formatPercent, "Reverb decay" },
          { "DAMP", params::reverbDamping.id, formatPercent, "Reverb damping" },
          { "MIX", params::reverbMix.id, formatPercent, "Reverb mix" }
        },
        { DropdownBand::none, 252 },
        {  } };
}
} // namespace

ReverbCard::ReverbCard (juce::AudioProcessorValueTreeState& state, QuarlowAudioProcessor& processor)
    : EffectCard (state, processor, reverbSpec())
{
}
} // namespace quarlow::ui::widgets
