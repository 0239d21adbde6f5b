/*
 * Describes the multiband drive card as data and passes it to EffectCard, which receives the
 * finished spec at construction. Three mode choices, one per band, come before the amounts, the
 * crossovers and the mix.
 */
#include "MultibandDriveCard.h"
#include "parameters/ParameterTable.h"

#include "EffectValueFormats.h"

namespace quarlow::ui::widgets
{
namespace
{
EffectCardSpec multibandDriveSpec()
{
    // Values are matched by position, so swapping two texts would still compile but mislabel a
    // control. Each amount's id stands both in its own entry and in the closing list, so a renamed
    // parameter must be changed in both places.
    return { "MULTIBAND DRIVE",
        { params::mbdEnable.id, "Multiband drive enable", "Enable multiband drive." },
        {
          { params::mbdLowMode.id, "Multiband low mode", "Low drive mode", "LOW MODE" },
          { params::mbdMidMode.id, "Multiband mid mode", "Mid drive mode", "MID MODE" },
          { params::mbdHighMode.id, "Multiband high mode", "High drive mode", "HIGH MODE" }
        },
        {
          { "LOW", params::mbdLowAmount.id, effect_formats::signedDecibels, "Low drive" },
          { "MID", params::mbdMidAmount.id, effect_formats::signedDecibels, "Mid drive" },
          { "HIGH", params::mbdHighAmount.id, effect_formats::signedDecibels, "High drive" },
          { "X-LOW", params::mbdLowCross.id, effect_formats::wholeHertz, "Low crossover" },
          { "X-HI", params::mbdHighCross.id, effect_formats::wholeHertz, "High crossover" },
          { "MIX", params::mbdMix.id, formatPercent, "Multiband mix" }
        },
        { DropdownBand::modeRow, 304 },
        { params::mbdLowAmount.id, params::mbdMidAmount.id, params::mbdHighAmount.id } };
}
} // namespace

MultibandDriveCard::MultibandDriveCard (juce::AudioProcessorValueTreeState& state, QuarlowAudioProcessor& processor)
    : EffectCard (state, processor, multibandDriveSpec())
{
}
} // namespace quarlow::ui::widgets
