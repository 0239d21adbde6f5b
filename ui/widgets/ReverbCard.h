#pragma once

#include "EffectCard.h"

namespace quarlow::ui::widgets
{
// The reverb card of the Effects page.
class ReverbCard : public EffectCard
{
public:
    ReverbCard (juce::AudioProcessorValueTreeState& parameters, QuarlowAudioProcessor& processor);
};
} // namespace quarlow::ui::widgets
