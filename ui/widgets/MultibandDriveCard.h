#pragma once

#include "EffectCard.h"

namespace quarlow::ui::widgets
{
// The multiband drive card of the Effects page.
class MultibandDriveCard : public EffectCard
{
public:
    MultibandDriveCard (juce::AudioProcessorValueTreeState& parameters, QuarlowAudioProcessor& processor);
};
} // namespace quarlow::ui::widgets
