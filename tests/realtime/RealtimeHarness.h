#pragma once

#include "processor/QuarlowAudioProcessor.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <atomic>
#include <cmath>
#include <limits>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace quarlow::test
{
// The host transport as the next block sees it. Only the thread that renders writes it, between
// blocks, and the processor reads it on that thread during the block.
class ScriptedPlayHead final : public juce::AudioPlayHead
{
public:
    juce::Optional<PositionInfo> getPosition() const override;

    // Moves the transport on by one block, now and then changing tempo, jumping or starting and
    // stopping, with the odd hostile value (zero, negative or non-finite tempo and position).
    void advance (juce::Random& rng, int numSamples, double sampleRate, bool hostile);

    PositionInfo info;
};

// Where a buffer first holds a sample that is not finite or is denormal; channel -1 when none.
struct SampleFault
{
    int channel = -1;
    int index = -1;
    float value = 0.0f;

    bool found() const noexcept { return channel >= 0; }
    std::string describe() const;
};

SampleFault findNonFiniteOrDenormal (const juce::AudioBuffer<float>& buffer) noexcept;

// Every factory preset the catalogue holds and can load, in catalogue order.
std::vector<juce::String> availableFactoryPresetFiles();

// Fills one block's MIDI the way a player and a host do: notes with and without their note-offs,
// velocity 0 note-ons, bends, mod wheel, pressure, controllers (all-notes-off included), system
// exclusive, several events on one sample. The buffer keeps its capacity, so refilling it does not
// allocate.
class MidiScript
{
public:
    explicit MidiScript (juce::int64 seed) : rng (seed) {}
    void fill (juce::MidiBuffer& midi, int numSamples);

private:
    juce::Random rng;
    int heldNote = -1;
};

// Host automation between blocks, on the thread that renders: a few parameters at a time,
// often to the ends of their ranges.
void automateRandomParameters (juce::AudioProcessor& processor, juce::Random& rng, int count);

// The saved state of each of the given presets (and of the start-up sound), for loading later.
std::vector<juce::MemoryBlock> captureStates (QuarlowAudioProcessor& processor, const std::vector<juce::String>& presets);

// A second thread standing in for the message thread: loads factory presets, host programs and
// saved states into the processor, one after another, until stopped.
class BackgroundLoader
{
public:
    BackgroundLoader (QuarlowAudioProcessor& processor, std::vector<juce::String> presets,
                      std::vector<juce::MemoryBlock> states);
    ~BackgroundLoader();

    void stop();
    int loadsDone() const noexcept { return loads.load(); }

    // Loads a preset from the calling thread, never at the same time as one of this loader's own
    // loads: a host has one message thread.
    void loadExclusively (const juce::XmlElement& preset);

private:
    void run();

    QuarlowAudioProcessor& processor;
    std::vector<juce::String> presets;
    std::vector<juce::MemoryBlock> states;
    std::mutex loadMutex;
    std::atomic<bool> stopRequested { false };
    std::atomic<int> loads { 0 };
    std::thread thread;
};

// Sizes of a check run: the bounded default that CI runs, or the whole sweep when the
// environment says QUARLOW_SWEEP=full.
bool isFullSweep();
int environmentInt (const char* name, int fallback);

// A play head's tempo for the host-tempo tests; NaN stands for no tempo at all.
inline constexpr double noTempo = std::numeric_limits<double>::quiet_NaN();

// What the processor should publish after a block with that play head: the host's tempo, or 0
// when it is unusable.
inline double publishedTempo (double hostTempo) { return std::isfinite (hostTempo) && hostTempo > 0.0 ? hostTempo : 0.0; }
} // namespace quarlow::test
