#pragma once

#include "PatternStep.h"

#include <juce_core/juce_core.h>
#include <array>
#include <atomic>
#include <cstdint>
#include <limits>

namespace quarlow
{
inline constexpr int maxPatternSteps = 128;

// Where the random arpeggio's draws start whenever the runtime becomes idle: every instance and
// every run plays the same notes from a reset, so renders and bounces repeat.
inline constexpr juce::int64 arpRandomSeed = 0x5eed0a4e;

// Everything the arpeggiator and the pattern sequencer keep between audio blocks: the pattern
// (written by the editor), the settings read from the parameters each block, the block's
// tempo and transport, and the generators' runtime. Only the audio thread touches the runtime.
struct PerformState
{
    enum Mode { off = 0, sequencer = 1, arpeggiator = 2 };
    enum ArpMode { arpUp = 0, arpDown = 1, arpUpDown = 2, arpRandom = 3, arpAsPlayed = 4 };
    enum HoldRelease { releaseStop = 0, releaseFinishLoop = 1, releaseLatch = 2 };

    // Pattern, shared with the editor (relaxed atomics).
    std::array<PatternStep, maxPatternSteps> steps {};
    std::atomic<int> patternLength { 16 };

    // Settings, read from the parameters at the start of every block.
    int performMode = off;
    int patternDivision = 4;
    int arpDivision = 4;
    int arpMode = arpUp;
    int arpOctaves = 1;
    float arpGate = 0.5f;
    float arpSwing = 0.0f;
    int holdReleaseMode = releaseStop;
    bool retrigger = false;
    int patternRoot = 60;
    int keyRoot = 0;
    std::uint16_t scaleMask = 0xFFF;

    std::atomic<bool> previewLoop { false };
    std::atomic<int> currentStep { -1 }; // published playhead
    std::atomic<int> currentNote { -1 }; // published sounding note

    // Timing of this block.
    double sampleRate = 48000.0;
    float bpm = 120.0f;
    double ppqPosition = std::numeric_limits<double>::quiet_NaN(); // none; negative in a pre-roll
    bool hostPlaying = false;
    bool wasHostPlaying = false;

    // Runtime.
    int lastMode = off;
    bool running = false;
    int stepIndex = -1;
    double samplesToNextStep = 0.0;
    int soundingNote = -1;
    bool soundingNoteSent = false; // its note-on made it into an event list
    int gateCountdown = -1;
    int arpIndex = 0;
    int arpDirection = 1;
    int arpOctave = 0;
    int arpSwingPhase = 0; // 0 on the beat, 1 off the beat (the swung step)
    int finishCounter = 0;
    bool latchedByKeys = false; // keys played the running pattern: "latch" keeps it after them
    int lastTriggerNote = -1;
    int lastHeldCount = 0;
    juce::Random random { arpRandomSeed };

    // The loop length as the sequencer uses it, whatever was stored.
    int loopLength() const noexcept;
};

// The runtime's idle values: nothing playing, no step, no sounding note, the random arpeggio back
// at its first draw; the published step and note become -1. Used by prepare, by the performance
// reset and on every change of mode.
void resetPerformRuntime (PerformState& state) noexcept;

// Audio thread, from prepareToPlay: the new sample rate (at least 1) and an idle runtime.
void preparePerformState (PerformState& state, double sampleRate) noexcept;

// Audio thread, once per block before generating: the block's tempo (at least 20 BPM; a
// tempo that is not finite keeps the previous one), the host position in quarter notes (not
// finite when none; negative during a pre-roll or count-in) and whether the host's transport runs.
void setPerformTransport (PerformState& state, double bpm, double ppqPosition, bool hostPlaying) noexcept;
} // namespace quarlow
