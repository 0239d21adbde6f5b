/*
 * Describes the bit crusher's controls as data and hands them to EffectCard, which the class
 * extends with nothing but this description. Each entry ties a parameter id to its caption, value
 * text and tooltip or title.
 */
#include "BitCrushCard.h"
#include "parameters/ParameterTable.h"

#include "EffectValueFormats.h"

namespace quarlow::ui::widgets
{
namespace
{
// The nested braces fill the spec by position, so entries must keep the order of its fields.
EffectCardSpec bitCrushSpec()
{
    return { "BIT CRUSH",
        { params::crushEnable.id, "Bit crush enable", "Enable bit crusher." },
        {
          { params::crushDither.id, "Crush dither", "Dither shape", "DITHER" }
        },
        {
          { "BITS", params::crushBits.id, effect_formats::bits, "Bit depth" },
          { "RATE", params::crushRateHz.id, effect_formats::hertzOrKilohertz, "Crush rate" },
          { "JITT", params::crushJitter.id, formatPercent, "Clock jitter" },
          { "MIX", params::crushMix.id, formatPercent, "Crush mix" }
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
