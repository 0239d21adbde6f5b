#include "BitCrushCard.h"

#include "EffectValueFormats.h"

namespace quarlow::ui::widgets
{
namespace
{
EffectCardSpec bitCrushSpec()
{
    return { "BIT CRUSH",
        { "crushEnable", "Bit crush enable", "Enable bit crusher." },
        {
          { "crushDither", "Crush dither", "Dither shape", "DITHER" }
        },
        {
          { "BITS", "crushBits", effect_formats::bits, "Bit depth" },
          { "RATE", "crushRateHz", effect_formats::hertzOrKilohertz, "Crush rate" },
          { "JITT", "crushJitter", formatPercent, "Clock jitter" },
          { "MIX", "crushMix", formatPercent, "Crush mix" }
        },
        { DropdownBand::single, 200 },
        {  } };
}
} // namespace

BitCrushCard::BitCrushCard (juce::AudioProcessorValueTreeState& state, QuarlowAudioProcessor& processor)
    : EffectCard (state, processor, bitCrushSpec())
{
}
} // namespace quarlow::ui::widgets
