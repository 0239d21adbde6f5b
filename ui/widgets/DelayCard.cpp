#include "DelayCard.h"

#include "EffectValueFormats.h"

namespace quarlow::ui::widgets
{
namespace
{
EffectCardSpec delaySpec()
{
    return { "DELAY",
        { "delayEnable", "Delay enable", "Enable master delay." },
        {
          { "delayPingPong", "Delay mode", "Delay routing: stereo or ping-pong", "MODE" }
        },
        {
          { "TIME", "delayTimeMs", effect_formats::millisecondsOrSeconds, "Delay time" },
          { "FDBK", "delayFeedback", formatPercent, "Delay feedback" },
          { "TONE", "delayTone", effect_formats::hertzOrKilohertz, "Delay tone" },
          { "MIX", "delayMix", formatPercent, "Delay mix" }
        },
        { DropdownBand::single, 200 },
        {  } };
}
} // namespace

DelayCard::DelayCard (juce::AudioProcessorValueTreeState& state, QuarlowAudioProcessor& processor)
    : EffectCard (state, processor, delaySpec())
{
}
} // namespace quarlow::ui::widgets
