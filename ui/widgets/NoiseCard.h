#pragma once

#include "ui/widgets/PoweredSourceCard.h"

namespace quarlow::ui::widgets
{
// The noise generator: colour, level and high-pass cutoff.
class NoiseCard : public PoweredSourceCard
{
public:
    explicit NoiseCard (QuarlowAudioProcessor& processor);
};
} // namespace quarlow::ui::widgets
