/*
 * Drives a processor the way a busy host does and checks what comes out. Before each block the
 * rendering thread refills the MIDI, may change parameters and moves the transport on; after it,
 * the output is scanned for bad samples. Meanwhile a second thread keeps loading sounds into the
 * same processor. Its mutex keeps loads apart from each other, not from rendering, so that overlap
 * stays under test. States have to be captured before that thread starts, because capturing loads
 * presets without the mutex.
 */
#include "RealtimeHarness.h"

#include "processor/presets/FactoryPresetFiles.h"
#include "processor/presets/PresetCatalogue.h"

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <sstream>

namespace quarlow::test
{
// There is always a position; a missing tempo shows up as an empty field inside it.
juce::Optional<juce::AudioPlayHead::PositionInfo> ScriptedPlayHead::getPosition() const { return info; }

void ScriptedPlayHead::advance (juce::Random& rng, int numSamples, double sampleRate, bool hostile)
{
    const double bpm = info.getBpm().orFallback (120.0);
    const double ppq = info.getPpqPosition().orFallback (0.0);
    const bool playing = info.getIsPlaying();
    // At 120 BPM and 48000 Hz, 512 samples move the position by 512 / 48000 * 120 / 60 = 0.0213
    // quarter notes. With an unusable tempo the position stands still, while the sample count
    // below still advances.
    if (playing && std::isfinite (bpm) && std::isfinite (ppq) && bpm > 0.0)
        info.setPpqPosition (ppq + numSamples / sampleRate * bpm / 60.0);
    info.setTimeInSamples (info.getTimeInSamples().orFallback (0) + (playing ? numSamples : 0));

    // One roll in a thousand picks at most one change per block: 0 to 7 toggles playing, 8 to 13
    // jumps, 14 to 19 sets a tempo from 20 to 300. Without hostile, 20 and up change nothing.
    const int roll = rng.nextInt (1000);
    if (roll < 8)
        info.setIsPlaying (! playing);
    else if (roll < 14)
        info.setPpqPosition (rng.nextDouble() * 64.0); // locate / loop jump
    else if (roll < 20)
        info.setBpm (20.0 + rng.nextDouble() * 280.0);
    else if (hostile && roll < 23)
    {
        // The last two are finite and positive, so they pass the check above: 1.0e12 BPM moves the
        // position by millions of quarter notes in a block.
        const double odd[] { 0.0, -120.0, std::numeric_limits<double>::quiet_NaN(),
                             std::numeric_limits<double>::infinity(), 1.0e12, 1.0e-9 };
        const auto pick = odd[rng.nextInt (6)];
        if (rng.nextBool())
            info.setBpm (pick);
        else
            info.setPpqPosition (pick);
    }
    else if (hostile && roll < 25)
    {
        // While playing, the next call counts on from position 0 at the fallback 120 BPM, but the
        // tempo itself stays missing until a later roll sets one.
        info.setBpm (juce::nullopt);
        info.setPpqPosition (juce::nullopt);
    }
    else if (hostile && roll < 27)
    {
        info.setBpm (120.0);
        info.setPpqPosition (0.0);
    }
}

std::string SampleFault::describe() const
{
    std::ostringstream text;
    text << "sample " << index << " of channel " << channel << " is " << value;
    return text.str();
}

// Searches one channel after the other, so a fault late in channel 0 is reported before an early
// one in channel 1.
SampleFault findNonFiniteOrDenormal (const juce::AudioBuffer<float>& buffer) noexcept
{
    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
    {
        const float* data = buffer.getReadPointer (ch);
        for (int i = 0; i < buffer.getNumSamples(); ++i)
        {
            const float x = data[i];
            // Zero is exempt because it too lies below the smallest normal float.
            if (! std::isfinite (x) || (x != 0.0f && std::abs (x) < std::numeric_limits<float>::min()))
                return { ch, i, x };
        }
    }
    return {};
}

std::vector<juce::String> availableFactoryPresetFiles()
{
    std::vector<juce::String> files;
    const presets::Catalogue catalogue;
    for (const auto* entry : catalogue.getAllPresets())
        if (entry->available)
            files.push_back (entry->xml);
    return files;
}

void MidiScript::fill (juce::MidiBuffer& midi, int numSamples)
{
    midi.clear();
    const int events = rng.nextInt (100) < 70 ? 0 : 1 + rng.nextInt (4);
    for (int e = 0; e < events; ++e)
    {
        // Needs at least one sample. Events are drawn in no time order and the buffer sorts them
        // by position, so a note-off can land ahead of the note-on drawn before it.
        const int at = rng.nextInt (numSamples);
        const int channel = 1 + rng.nextInt (16);
        const int kind = rng.nextInt (100);
        if (kind < 35)
        {
            heldNote = 12 + rng.nextInt (100);
            midi.addEvent (juce::MidiMessage::noteOn (channel, heldNote, static_cast<juce::uint8> (1 + rng.nextInt (127))), at);
        }
        else if (kind < 60)
        {
            // The note stays remembered after its release, so it can be released twice; until a
            // first note is played, a random one is released.
            midi.addEvent (juce::MidiMessage::noteOff (channel, heldNote >= 0 ? heldNote : rng.nextInt (128)), at);
        }
        else if (kind < 65)
        {
            midi.addEvent (juce::MidiMessage::noteOn (channel, rng.nextInt (128), static_cast<juce::uint8> (0)), at);
        }
        else if (kind < 75)
        {
            midi.addEvent (juce::MidiMessage::pitchWheel (channel, rng.nextInt (16384)), at);
        }
        else if (kind < 85)
        {
            midi.addEvent (juce::MidiMessage::controllerEvent (channel, 1, rng.nextInt (128)), at);
        }
        else if (kind < 92)
        {
            midi.addEvent (juce::MidiMessage::channelPressureChange (channel, rng.nextInt (128)), at);
        }
        else if (kind < 96)
        {
            midi.addEvent (juce::MidiMessage::controllerEvent (channel, rng.nextInt (128), rng.nextInt (128)), at);
        }
        else if (kind < 97)
        {
            // System exclusive, as controllers and hosts send it: an identity reply, longer than
            // a message the framework packs without the heap.
            static constexpr juce::uint8 identityReply[] { 0xf0, 0x7e, 0x7f, 0x06, 0x02, 0x00, 0x20, 0x29,
                                                           0x01, 0x00, 0x00, 0x01, 0x02, 0x03, 0xf7 };
            midi.addEvent (identityReply, static_cast<int> (sizeof (identityReply)), at);
        }
        else
        {
            midi.addEvent (rng.nextBool() ? juce::MidiMessage::allNotesOff (channel) : juce::MidiMessage::allSoundOff (channel), at);
        }
    }
}

void automateRandomParameters (juce::AudioProcessor& processor, juce::Random& rng, int count)
{
    const auto& parameters = processor.getParameters();
    if (parameters.isEmpty())
        return;
    for (int i = 0; i < count; ++i)
    {
        auto* parameter = parameters[rng.nextInt (parameters.size())];
        const int roll = rng.nextInt (10);
        const float value = roll == 0 ? 0.0f : roll == 1 ? 1.0f : rng.nextFloat();
        parameter->setValueNotifyingHost (value);
    }
}

// Leaves the processor on the last preset that loaded. A preset whose XML cannot be loaded is
// skipped, so positions in the result need not match those in the list.
std::vector<juce::MemoryBlock> captureStates (QuarlowAudioProcessor& processor, const std::vector<juce::String>& presets)
{
    std::vector<juce::MemoryBlock> states;
    juce::MemoryBlock state;
    processor.getStateInformation (state);
    states.push_back (state);
    for (const auto& file : presets)
    {
        if (const auto xml = presets::loadFactoryPresetXml (file))
        {
            processor.loadPresetXml (*xml);
            processor.getStateInformation (state);
            states.push_back (state);
        }
    }
    return states;
}

BackgroundLoader::BackgroundLoader (QuarlowAudioProcessor& p, std::vector<juce::String> presetFiles,
                                    std::vector<juce::MemoryBlock> savedStates)
    : processor (p), presets (std::move (presetFiles)), states (std::move (savedStates))
{
    // Started in the body, once the mutex, the flag and both lists exist, since run() uses them at
    // once.
    thread = std::thread ([this] { run(); });
}

BackgroundLoader::~BackgroundLoader() { stop(); }

// Waits for a load in progress to end. A second call, as from the destructor, finds nothing left
// to join.
void BackgroundLoader::stop()
{
    stopRequested.store (true);
    if (thread.joinable())
        thread.join();
}

void BackgroundLoader::run()
{
    juce::Random rng (4242);
    while (! stopRequested.load())
    {
        // Sleeps before taking the mutex, which leaves loadExclusively() a gap to get in.
        std::this_thread::sleep_for (std::chrono::milliseconds (5));
        const std::lock_guard<std::mutex> lock (loadMutex);
        const int kind = rng.nextInt (3);
        if (kind == 0 && ! presets.empty())
        {
            if (const auto xml = presets::loadFactoryPresetXml (presets[static_cast<size_t> (rng.nextInt (static_cast<int> (presets.size())))]))
                processor.loadPresetXml (*xml);
        }
        else if (kind == 1 && ! states.empty())
        {
            const auto& state = states[static_cast<size_t> (rng.nextInt (static_cast<int> (states.size())))];
            processor.setStateInformation (state.getData(), static_cast<int> (state.getSize()));
        }
        else
        {
            // Also taken when the list drawn above is empty. At least 1 is passed on, as nextInt
            // needs a positive range.
            processor.setCurrentProgram (rng.nextInt (std::max (1, processor.getNumPrograms())));
        }
        ++loads;
    }
}

void BackgroundLoader::loadExclusively (const juce::XmlElement& preset)
{
    const std::lock_guard<std::mutex> lock (loadMutex);
    processor.loadPresetXml (preset);
}

bool isFullSweep()
{
    const char* value = std::getenv ("QUARLOW_SWEEP");
    return value != nullptr && juce::String (value) == "full";
}

// Unset or empty gives the fallback, but text without a leading number gives 0.
int environmentInt (const char* name, int fallback)
{
    const char* value = std::getenv (name);
    return value != nullptr && *value != '\0' ? juce::String (value).getIntValue() : fallback;
}
} // namespace quarlow::test
