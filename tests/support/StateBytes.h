#pragma once

#include "processor/QuarlowAudioProcessor.h"

namespace quarlow::test
{
// The processor's saved state as the host receives it, and a load of such bytes.
inline juce::MemoryBlock saveState (QuarlowAudioProcessor& p)
{
    juce::MemoryBlock block;
    p.getStateInformation (block);
    return block;
}

inline void loadState (QuarlowAudioProcessor& p, const juce::MemoryBlock& block)
{
    p.setStateInformation (block.getData(), static_cast<int> (block.getSize()));
}
} // namespace quarlow::test
