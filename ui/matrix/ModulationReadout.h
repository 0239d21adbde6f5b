#pragma once

#include "tessik/widgets/Knob.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <vector>

class QuarlowAudioProcessor;

// What a wired control shows of the routes that reach its destination. Each call reads the
// matrix parameters as they are now. Message thread only.
namespace quarlow::ui::matrix
{
// The depth parameter of the first route to the destination, or null.
juce::RangedAudioParameter* routeDepthParameter (QuarlowAudioProcessor& processor, int destination);

// "Modulating: LFO 1 · -40%" for the first route (its signed depth), empty without one.
juce::String describeModulation (QuarlowAudioProcessor& processor, int destination);

// Clears the destination and depth of every matrix target on the destination, each write its own
// gesture; sources, modes and macro assignments stay.
void removeRoutesTo (QuarlowAudioProcessor& processor, int destination);

// One ring overlay per slot that routes to the destination (signed depth), then one per macro
// target on it (signed depth times the macro's value).
std::vector<tessik::widgets::Knob::ModulationOverlay> modulationOverlays (QuarlowAudioProcessor& processor, int destination);

// One dot per slot, then per macro, that reaches the destination.
std::vector<tessik::widgets::Knob::SourceDot> sourceDots (QuarlowAudioProcessor& processor, int destination);

// The colour of the first route's source; transparent without a route.
juce::Colour modulationColour (QuarlowAudioProcessor& processor, int destination);
} // namespace quarlow::ui::matrix
