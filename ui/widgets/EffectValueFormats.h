#pragma once

#include <juce_core/juce_core.h>

// Value texts of the effect knobs. Rounding is the framework's round-to-int (halves to even);
// decimals are written with the classic locale whatever LC_NUMERIC the host has set.
namespace quarlow::ui::widgets::effect_formats
{
juce::String bits (double x);                  // "7.5 b"
juce::String hertzOrKilohertz (double x);      // "999 Hz", "1.0 kHz"
juce::String millisecondsOrSeconds (double x); // "99 ms", "0.10 s" (the switch is at 100 ms)
juce::String wholeMilliseconds (double x);     // "10 ms"
juce::String decibels (double x);              // "-0.3 dB"
juce::String signedDecibels (double x);        // "-3.2 dB", "6.0 dB"
juce::String wholeHertz (double x);            // "1235 Hz"
juce::String rate (double x);                  // "0.60 Hz"
} // namespace quarlow::ui::widgets::effect_formats
