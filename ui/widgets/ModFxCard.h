#pragma once

#include "EffectCard.h"

namespace quarlow::ui::widgets
{
// The mod fx card of the Effects page.
class ModFxCard : public EffectCard
{
public:
    ModFxCard (juce::AudioProcessorValueTreeState& parameters, QuarlowAudioProcessor& processor);
};
} // namespace quarlow::ui::widgets
