#include "PostEqCard.h"

#include "EffectValueFormats.h"

namespace quarlow::ui::widgets
{
namespace
{
EffectCardSpec postEqSpec()
{
    return { "POST EQ",
        { "postEqEnable", "Post EQ enable", "Enable post EQ." },
        { },
        {
          { "TILT", "postEqTilt", effect_formats::signedDecibels, "Spectral tilt", true },
          { "NOTCH", "postEqNotchHz", effect_formats::wholeHertz, "Notch frequency" },
          { "DEPTH", "postEqNotchDepth", formatPercent, "Notch depth" }
        },
        { DropdownBand::none, 148 },
        { "postEqNotchHz" } };
}
} // namespace

PostEqCard::PostEqCard (juce::AudioProcessorValueTreeState& state, QuarlowAudioProcessor& processor)
    : EffectCard (state, processor, postEqSpec())
{
}
} // namespace quarlow::ui::widgets
