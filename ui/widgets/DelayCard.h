#pragma once

#include "EffectCard.h"

namespace quarlow::ui::widgets
{
// The delay card of the Effects page.
class DelayCard : public EffectCard
{
public:
    DelayCard (juce::AudioProcessorValueTreeState& parameters, QuarlowAudioProcessor& processor);
};
} // namespace quarlow::ui::widgets
