/*
 * Describes the modulation effect card as data and passes it to EffectCard, adding no behaviour of
 * its own. The spec ties parameter ids to their texts and value formatters.
 */
#include "ModFxCard.h"
#include "parameters/ParameterTable.h"

#include "EffectValueFormats.h"

namespace quarlow::ui::widgets
{
namespace
{
EffectCardSpec modFxSpec()
{
    // The braces are matched by position, so entries must keep the order EffectCardSpec expects.
    // Rate and depth appear again in the closing list.
    return { "MOD FX",
        { params::modFxEnable.id, "Mod FX enable", "Enable mod FX." },
        {
          { params::modFxMode.id, "Mod FX mode", "Modulation effect type: chorus, flanger, or phaser", "MODE" }
        },
        {
          { "RATE", params::modFxRate.id, effect_formats::rate, "Mod FX rate" },
          { "DEPTH", params::modFxDepth.id, formatPercent, "Sweep depth" },
          { "FDBK", params::modFxFeedback.id, formatPercent, "Mod FX feedback" },
          { "MIX", params::modFxMix.id, formatPercent, "Mod FX mix" }
        },
        { DropdownBand::single, 200 },
        { params::modFxRate.id, params::modFxDepth.id } };
}
} // namespace

ModFxCard::ModFxCard (juce::AudioProcessorValueTreeState& state, QuarlowAudioProcessor& processor)
    : EffectCard (state, processor, modFxSpec())
{
}
} // namespace quarlow::ui::widgets
