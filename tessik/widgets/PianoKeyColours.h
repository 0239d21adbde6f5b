#pragma once

#include "tessik/theme/Theme.h"

namespace tessik::widgets
{
// The keyboard's colours in a theme. Keys look like a piano's in every look, light or dark:
// white keys take the lightest and black keys the darkest of the theme's surfaces and its
// primary text, whichever of them the look has at that end.
struct PianoKeyColours
{
    juce::Colour whiteKey;
    juce::Colour blackKey;
    juce::Colour whiteKeyOutOfScale; // a white key whose note the scale leaves out: half-way to the panel
    juce::Colour blackKeyOutOfScale;
    juce::Colour label;              // the octave names on white keys
    juce::Colour labelOutOfScale;
    juce::Colour litKey;
    juce::Colour litLabel;
};

PianoKeyColours pianoKeyColours (const tessik::theme::Theme& theme);
} // namespace tessik::widgets
