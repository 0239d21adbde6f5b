#pragma once

#include "EffectCard.h"

namespace quarlow::ui::widgets
{
// The bit crush card of the Effects page.
class BitCrushCard : public EffectCard
{
public:
    BitCrushCard (juce::AudioProcessorValueTreeState& parameters, QuarlowAudioProcessor& processor);
};
} // namespace quarlow::ui::widgets
