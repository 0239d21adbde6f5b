#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace quarlow::ui::widgets
{
// Samples a voice scope holds and draws.
constexpr int voiceScopeSamples = 1024;

// What the scope's preview shows.
enum VoiceScopeMode
{
    scopeOsc1 = 0,
    scopeOsc2 = 1,
    scopeMix = 2
};

// Two cycles (512 samples each) of what the oscillators play with the current parameters, at the
// engine's loudness matching and the oscillators' levels: OSC 1, OSC 2 or their mix halved.
// Missing parameters read as wave 0, depth 0, level 1 and no phase offset.
void renderVoiceScopePreview (juce::AudioProcessorValueTreeState& tree, int mode, float* dest);

// The index (1..511) of the first sample >= 0 after the wave has gone down to -30 % of its peak:
// the start of a rising cycle. -1 when there is none or the peak is too small to trigger on.
int findRisingTrigger (const float* samples, float peak);

// The largest magnitude among the samples (0 for none).
float peakOf (const float* samples, int count);
} // namespace quarlow::ui::widgets
