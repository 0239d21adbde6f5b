#pragma once

#include "parameters/ChoiceLists.h"

#include <juce_core/juce_core.h>
#include <array>

namespace quarlow
{
// The ten oscillator waves as the parameter layout and the oscillator cards name them; the ids
// are the wave choice's texts.
struct WaveInfo
{
    int index;
    const char* id;
    const char* shortName;
    const char* longName;
};

inline constexpr std::array<WaveInfo, 10> waveInfoTable { {
    { 0, params::choice_texts::wave[0], "SAW", "Sawtooth" },
    { 1, params::choice_texts::wave[1], "SQR", "Square" },
    { 2, params::choice_texts::wave[2], "PLS", "Pulse" },
    { 3, params::choice_texts::wave[3], "SPLS", "Short pulse" },
    { 4, params::choice_texts::wave[4], "HALF", "Half sine" },
    { 5, params::choice_texts::wave[5], "RSAW", "Resonant saw" },
    { 6, params::choice_texts::wave[6], "RTRI", "Resonant triangle" },
    { 7, params::choice_texts::wave[7], "RTRP", "Resonant trapezoid" },
    { 8, params::choice_texts::wave[8], "PWM", "Pulse-width modulation" },
    { 9, params::choice_texts::wave[9], "RPLS", "Resonant pulse" },
} };

static_assert (params::choiceTexts (params::List::wave).size == static_cast<int> (waveInfoTable.size()));

// The wave choice list: the id column of the table, in wave order.
juce::StringArray makeWaveChoiceList();
} // namespace quarlow
