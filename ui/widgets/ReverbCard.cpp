#include "ReverbCard.h"

#include "EffectValueFormats.h"

namespace quarlow::ui::widgets
{
namespace
{
EffectCardSpec reverbSpec()
{
    return { "REVERB",
        { "reverbEnable", "Reverb enable", "Enable plate reverb." },
        { },
        {
          { "PRE", "reverbPredelayMs", effect_formats::wholeMilliseconds, "Pre-delay" },
          { "BW", "reverbBandwidth", formatPercent, "Reverb bandwidth" },
          { "DECAY", "reverbDecay", formatPercent, "Reverb decay" },
          { "DAMP", "reverbDamping", formatPercent, "Reverb damping" },
          { "MIX", "reverbMix", formatPercent, "Reverb mix" }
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
