#include "MultibandDriveCard.h"

#include "EffectValueFormats.h"

namespace quarlow::ui::widgets
{
namespace
{
EffectCardSpec multibandDriveSpec()
{
    return { "MULTIBAND DRIVE",
        { "mbdEnable", "Multiband drive enable", "Enable multiband drive." },
        {
          { "mbdLowMode", "Multiband low mode", "Low drive mode", "LOW MODE" },
          { "mbdMidMode", "Multiband mid mode", "Mid drive mode", "MID MODE" },
          { "mbdHighMode", "Multiband high mode", "High drive mode", "HIGH MODE" }
        },
        {
          { "LOW", "mbdLowAmount", effect_formats::signedDecibels, "Low drive" },
          { "MID", "mbdMidAmount", effect_formats::signedDecibels, "Mid drive" },
          { "HIGH", "mbdHighAmount", effect_formats::signedDecibels, "High drive" },
          { "X-LOW", "mbdLowCross", effect_formats::wholeHertz, "Low crossover" },
          { "X-HI", "mbdHighCross", effect_formats::wholeHertz, "High crossover" },
          { "MIX", "mbdMix", formatPercent, "Multiband mix" }
        },
        { DropdownBand::modeRow, 304 },
        { "mbdLowAmount", "mbdMidAmount", "mbdHighAmount" } };
}
} // namespace

MultibandDriveCard::MultibandDriveCard (juce::AudioProcessorValueTreeState& state, QuarlowAudioProcessor& processor)
    : EffectCard (state, processor, multibandDriveSpec())
{
}
} // namespace quarlow::ui::widgets
