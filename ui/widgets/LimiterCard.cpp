/*
 * Describes the limiter card as data: limiterSpec() names its enable switch and two controls with
 * their parameter ids, value formats and descriptions, and the constructor hands this to
 * EffectCard, adding no behaviour of its own.
 */
#include "LimiterCard.h"
#include "parameters/ParameterTable.h"

#include "EffectValueFormats.h"

namespace quarlow::ui::widgets
{
namespace
{
EffectCardSpec limiterSpec()
{
    return { "LIMITER",
        { params::limiterEnable.id, "Limiter enable", "Enable final output limiter." },
        { },
        {
          { "CEIL", params::limiterCeilingDb.id, effect_formats::decibels, "Limiter ceiling" },
          { "REL", params::limiterReleaseMs.id, effect_formats::millisecondsOrSeconds, "Limiter release" }
        },
        { DropdownBand::reserved, 96 },
        {  } };
}
} // namespace

LimiterCard::LimiterCard (juce::AudioProcessorValueTreeState& state, QuarlowAudioProcessor& processor)
    : EffectCard (state, processor, limiterSpec())
{
}
} // namespace quarlow::ui::widgets
