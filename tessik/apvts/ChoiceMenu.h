#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace tessik::apvts
{
// Adds one ticked item per choice of a choice parameter; choosing an item sets the parameter
// inside one gesture. Labels replace the choice names when given; a label list of the wrong
// length, or an id that names no choice parameter, adds nothing. Item ids are the choice
// index + 1.
void populateChoiceMenu (juce::PopupMenu& menu, juce::AudioProcessorValueTreeState& tree, const juce::String& parameterId,
                         const juce::StringArray& labels);
} // namespace tessik::apvts
