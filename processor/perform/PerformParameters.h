#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <atomic>

namespace quarlow
{
struct PerformState;

// The raw values of the twelve performance parameters for one block. Each member starts at the
// value a missing parameter stands for.
struct PerformParameterValues
{
    float keyRoot = 0.0f;
    float keyScale = 0.0f;
    float performMode = 0.0f;
    float holdReleaseMode = 0.0f;
    float seqRetrigger = 0.0f;
    float patternRoot = 60.0f;
    float patternSyncDiv = 4.0f;
    float arpMode = 0.0f;
    float arpRate = 4.0f;
    float arpOctaves = 1.0f;
    float arpGate = 0.5f;
    float arpSwing = 0.0f;
};

// Pointers to the parameter tree's raw values, bound once; a null pointer is a missing parameter.
struct PerformParameterPointers
{
    std::atomic<float>* keyRoot = nullptr;
    std::atomic<float>* keyScale = nullptr;
    std::atomic<float>* performMode = nullptr;
    std::atomic<float>* holdReleaseMode = nullptr;
    std::atomic<float>* seqRetrigger = nullptr;
    std::atomic<float>* patternRoot = nullptr;
    std::atomic<float>* patternSyncDiv = nullptr;
    std::atomic<float>* arpMode = nullptr;
    std::atomic<float>* arpRate = nullptr;
    std::atomic<float>* arpOctaves = nullptr;
    std::atomic<float>* arpGate = nullptr;
    std::atomic<float>* arpSwing = nullptr;

    // Message thread, at construction.
    static PerformParameterPointers bind (juce::AudioProcessorValueTreeState& tree);

    // Audio thread: the current values; a missing or non-finite value reads as its default.
    PerformParameterValues read() const noexcept;
};

// Audio thread: the block's settings from the parameter values, truncated and clamped.
void updatePerformParameters (PerformState& state, const PerformParameterValues& values) noexcept;
} // namespace quarlow
