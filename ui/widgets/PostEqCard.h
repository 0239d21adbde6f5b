#pragma once

#include "EffectCard.h"

namespace quarlow::ui::widgets
{
// The post eq card of the Effects page.
class PostEqCard : public EffectCard
{
public:
    PostEqCard (juce::AudioProcessorValueTreeState& parameters, QuarlowAudioProcessor& processor);
};
} // namespace quarlow::ui::widgets
