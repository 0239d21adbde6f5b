#pragma once

#include "FilterModel.h"
#include "VoiceFilter.h"

namespace quarlow::dsp
{
// The voice filter's small-signal response for one setting, as the editor draws it: a filter
// prepared at the rate it runs at, with the phaser's spread at 0 (its modulation's rest).
class VoiceFilterResponse
{
public:
    VoiceFilterResponse (FilterModel model, float cutoffHz, float resonance, float phaseMix, float phaseNotch, double filterRate) noexcept;

    // The level at a frequency in dB, floored at -200 dB so that a notch stays finite.
    double levelDb (double hz) const noexcept;

private:
    VoiceFilter filter;
    FilterModel model;
};
} // namespace quarlow::dsp
