#include "ModFxCard.h"

#include "EffectValueFormats.h"

namespace quarlow::ui::widgets
{
namespace
{
EffectCardSpec modFxSpec()
{
    return { "MOD FX",
        { "modFxEnable", "Mod FX enable", "Enable mod FX." },
        {
          { "modFxMode", "Mod FX mode", "Modulation effect type: chorus, flanger, or phaser", "MODE" }
        },
        {
          { "RATE", "modFxRate", effect_formats::rate, "Mod FX rate" },
          { "DEPTH", "modFxDepth", formatPercent, "Sweep depth" },
          { "FDBK", "modFxFeedback", formatPercent, "Mod FX feedback" },
          { "MIX", "modFxMix", formatPercent, "Mod FX mix" }
        },
        { DropdownBand::single, 200 },
        { "modFxRate", "modFxDepth" } };
}
} // namespace

ModFxCard::ModFxCard (juce::AudioProcessorValueTreeState& state, QuarlowAudioProcessor& processor)
    : EffectCard (state, processor, modFxSpec())
{
}
} // namespace quarlow::ui::widgets
