#include "EffectValueFormats.h"

#include "ui/FormatNumber.h"

#include <cmath>

namespace quarlow::ui::widgets::effect_formats
{
namespace
{
// A parameter's value comes back through its range a hair off what was typed: 100 ms typed
// arrives as 99.99999 and must still show as the 100 it is, in the larger unit, as it did before.
bool belowUnitSwitch (double x, double switchAt)
{
    return x < switchAt * (1.0 - 1.0e-5);
}
} // namespace

juce::String bits (double x)
{
    return juce::String (x, 1) + " b";
}

juce::String hertzOrKilohertz (double x)
{
    if (belowUnitSwitch (std::abs (x), 1000.0))
        return juce::String (juce::roundToInt (x)) + " Hz";
    return juce::String (x / 1000.0, 1) + " kHz";
}

juce::String millisecondsOrSeconds (double x)
{
    if (belowUnitSwitch (x, 100.0))
        return juce::String (juce::roundToInt (x)) + " ms";
    return juce::String (x * 0.001, 2) + " s";
}

juce::String wholeMilliseconds (double x)
{
    return juce::String (juce::roundToInt (x)) + " ms";
}

juce::String decibels (double x)
{
    return formatNumber (x, 1) + " dB";
}

juce::String signedDecibels (double x)
{
    return formatNumber (x, 1, false, false) + " dB";
}

juce::String wholeHertz (double x)
{
    return juce::String (juce::roundToInt (x)) + " Hz";
}

juce::String rate (double x)
{
    return juce::String (x, 2) + " Hz";
}
} // namespace quarlow::ui::widgets::effect_formats
