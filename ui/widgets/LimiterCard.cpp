#include "LimiterCard.h"

#include "EffectValueFormats.h"

namespace quarlow::ui::widgets
{
namespace
{
EffectCardSpec limiterSpec()
{
    return { "LIMITER",
        { "limiterEnable", "Limiter enable", "Enable final output limiter." },
        { },
        {
          { "CEIL", "limiterCeilingDb", effect_formats::decibels, "Limiter ceiling" },
          { "REL", "limiterReleaseMs", effect_formats::millisecondsOrSeconds, "Limiter release" }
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
