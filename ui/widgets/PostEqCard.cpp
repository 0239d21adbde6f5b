/*
 * Describes the post EQ card as data: postEqSpec() fills one EffectCardSpec, and the constructor
 * hands it to EffectCard, which takes everything particular to this card from there.
 */
#include "PostEqCard.h"
#include "parameters/ParameterTable.h"

#include "EffectValueFormats.h"

namespace quarlow::ui::widgets
{
namespace
{
EffectCardSpec postEqSpec()
{
    // The notch frequency id is given twice, in its NOTCH entry and in the closing list.
    return { "POST EQ",
        { params::postEqEnable.id, "Post EQ enable", "Enable post EQ." },
        { },
        {
          { "TILT", params::postEqTilt.id, effect_formats::signedDecibels, "Spectral tilt", true },
          { "NOTCH", params::postEqNotchHz.id, effect_formats::wholeHertz, "Notch frequency" },
          { "DEPTH", params::postEqNotchDepth.id, formatPercent, "Notch depth" }
        },
        { DropdownBand::none, 148 },
        { params::postEqNotchHz.id } };
}
} // namespace

PostEqCard::PostEqCard (juce::AudioProcessorValueTreeState& state, QuarlowAudioProcessor& processor)
    : EffectCard (state, processor, postEqSpec())
{
}
} // namespace quarlow::ui::widgets
