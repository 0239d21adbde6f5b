#pragma once

#include "parameters/ChoiceLists.h"

#include <juce_core/juce_core.h>

// The choice lists of the parameter table as the framework's parameters take them. The stored
// choice index of a parameter is a position in its list, so these lists are part of the
// saved-sound format.
namespace quarlow::choices
{
extern const juce::StringArray wave;
extern const juce::StringArray detuneUnit;
extern const juce::StringArray relation;
extern const juce::StringArray subMode;
extern const juce::StringArray subOctaveShift;
extern const juce::StringArray octaveShift;
extern const juce::StringArray subRouting;
extern const juce::StringArray noiseColour;
extern const juce::StringArray oscMode;
extern const juce::StringArray driveMode;
extern const juce::StringArray drivePosition;
extern const juce::StringArray feedbackPosition;
extern const juce::StringArray filterModel;
extern const juce::StringArray ampCurve;
extern const juce::StringArray phaseMode;
extern const juce::StringArray stereoMode;
extern const juce::StringArray lfoShape;
extern const juce::StringArray lfoSync;
extern const juce::StringArray lfoRetrigger;
extern const juce::StringArray bandMode;
extern const juce::StringArray modFxMode;
extern const juce::StringArray delayMode;
extern const juce::StringArray dither;
extern const juce::StringArray key;
extern const juce::StringArray scale;
extern const juce::StringArray performMode;
extern const juce::StringArray holdRelease;
extern const juce::StringArray division;
extern const juce::StringArray arpMode;
extern const juce::StringArray matrixMode;
extern const juce::StringArray matrixCurve;
extern const juce::StringArray modSource;
extern const juce::StringArray modDestination;

// The list a choice row names; empty for none.
const juce::StringArray& listFor (params::List list);
} // namespace quarlow::choices
