#pragma once

#include "processor/QuarlowAudioProcessor.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace quarlow::fuzz
{
// One processor for the whole fuzzing run, prepared at 48 kHz for blocks of up to 512 samples,
// with the framework initialised as in a host. Building one per input would spend the run in
// the constructor; a state or preset load replaces what the previous input left.
QuarlowAudioProcessor& sharedProcessor();

// Plays a note through a few blocks and stops the run (a crash libFuzzer keeps) when any output
// sample is not finite or is denormal.
void requireCleanRender (QuarlowAudioProcessor& processor, int blocks = 4);

// Stops the run with a message when the condition does not hold.
void require (bool condition, const char* what);
} // namespace quarlow::fuzz
