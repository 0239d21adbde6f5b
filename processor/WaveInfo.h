#pragma once

#include <juce_core/juce_core.h>
#include <array>

namespace quarlow
{
// The ten oscillator waves as the parameter layout and the oscillator cards name them.
struct WaveInfo
{
    int index;
    const char* id;
    const char* shortName;
    const char* longName;
};

inline constexpr std::array<WaveInfo, 10> waveInfoTable { {
    { 0, "saw", "SAW", "Sawtooth" },
    { 1, "square", "SQR", "Square" },
    { 2, "pulse", "PLS", "Pulse" },
    { 3, "sinepulse", "SPLS", "Short pulse" },
    { 4, "halfsine", "HALF", "Half sine" },
    { 5, "ressaw", "RSAW", "Resonant saw" },
    { 6, "restriangle", "RTRI", "Resonant triangle" },
    { 7, "restrapezoid", "RTRP", "Resonant trapezoid" },
    { 8, "pwm", "PWM", "Pulse-width modulation" },
    { 9, "respulse", "RPLS", "Resonant pulse" },
} };

// The wave choice list: the id column of the table, in wave order.
juce::StringArray makeWaveChoiceList();
} // namespace quarlow
