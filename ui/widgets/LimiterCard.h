#pragma once

#include "EffectCard.h"

namespace quarlow::ui::widgets
{
// The limiter card of the Effects page.
class LimiterCard : public EffectCard
{
public:
    LimiterCard (juce::AudioProcessorValueTreeState& parameters, QuarlowAudioProcessor& processor);
};
} // namespace quarlow::ui::widgets
