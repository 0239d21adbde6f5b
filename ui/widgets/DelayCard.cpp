/*
 * Supplies the delay's controls to EffectCard as a list of parameter ids, captions and value
 * formats. The constructor passes that list on and does nothing else, so changing a control here
 * means editing its entry.
 */
#include "DelayCard.h"
#include "parameters/ParameterTable.h"

#include "EffectValueFormats.h"

namespace quarlow::ui::widgets
{
namespace
{
// TIME and TONE switch units through their formatters, while feedback and mix are fractions shown
// as percentages, so 0.5 reads "50%".
EffectCardSpec delaySpec()
{
    return { "DELAY",
        { params::delayEnable.id, "Delay enable", "Enable master delay." },
        {
          { params::delayPingPong.id, "Delay mode", "Delay routing: stereo or ping-pong", "MODE" }
        },
        {
          { "TIME", params::delayTimeMs.id, effect_formats::millisecondsOrSeconds, "Delay time" },
          { "FDBK", params::delayFeedback.id, formatPercent, "Delay feedback" },
          { "TONE", params::delayTone.id, effect_formats::hertzOrKilohertz, "Delay tone" },
          { "MIX", params::delayMix.id, formatPercent, "Delay mix" }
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
