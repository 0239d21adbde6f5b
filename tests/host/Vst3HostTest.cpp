// Loads the built Quarlow.vst3 through the framework's VST3 hosting and drives it as a host would.
#include "HostedQuarlow.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace
{
using quarlow::host::findParameter;
using quarlow::host::synthParameters;
using quarlow::host::vst3Bundle;

// A message from the hosting fails the test but does not stop it, and the instance may still be
// null, so callers check the pointer before they use it.
std::unique_ptr<juce::AudioPluginInstance> loadQuarlow (double sampleRate, int blockSize)
{
    juce::String error;
    auto instance = quarlow::host::loadVst3 (sampleRate, blockSize, &error);
    EXPECT_TRUE (error.isEmpty()) << error;
    return instance;
}

// One framework initialiser serves the whole suite. GoogleTest creates it before the first test
// and drops it after the last, so instances, which are local to the tests, are gone before the
// framework shuts down.
class Vst3Host : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { juceInit = std::make_unique<juce::ScopedJuceInitialiser_GUI>(); }
    static void TearDownTestSuite() { juceInit.reset(); }
    static inline std::unique_ptr<juce::ScopedJuceInitialiser_GUI> juceInit;
};
} // namespace

TEST_F (Vst3Host, DescribesTheSynthesiser)
{
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> types;
    format.findAllTypesForFile (types, vst3Bundle().getFullPathName());
    // Stops here on any other count, since the lines below read the first entry.
    ASSERT_EQ (types.size(), 1) << vst3Bundle().getFullPathName();
    EXPECT_EQ (types[0]->name, "Quarlow");
    EXPECT_TRUE (types[0]->isInstrument);
    EXPECT_EQ (types[0]->version, "0.9.8");
    EXPECT_EQ (types[0]->numInputChannels, 0);
    EXPECT_EQ (types[0]->numOutputChannels, 2);
}

TEST_F (Vst3Host, ExposesEveryParameterWithUnitsAndTypedValues)
{
    auto instance = loadQuarlow (48000.0, 512);
    ASSERT_NE (instance, nullptr);
    const auto synth = synthParameters (*instance);
    // An exact count: adding or removing a synth parameter has to change this number too.
    EXPECT_EQ (synth.size(), 365);

    auto* first = synth.getFirst();
    auto* cutoff = findParameter (*instance, "cutoff");
    ASSERT_NE (first, nullptr);
    EXPECT_EQ (first->getName (64), "osc 1 wave");
    EXPECT_EQ (first->getCurrentValueAsText(), "saw");

    ASSERT_NE (cutoff, nullptr);
    EXPECT_EQ (cutoff->getCurrentValueAsText(), "20.0 kHz");
    EXPECT_EQ (cutoff->getLabel(), "Hz");
    // 632.46 is the geometric mean of 20 and 20 000 (the root of 400 000), so reading it as the
    // middle, 0.5, fits a logarithmic scale between those two frequencies.
    EXPECT_NEAR (cutoff->getValueForText ("632.46 Hz"), 0.5f, 1.0e-3f);
    EXPECT_TRUE (cutoff->isAutomatable());
}

// A host's text entry that holds no value for the parameter ("abc", nothing at all) keeps the
// value: the framework's VST3 wrapper reports every text as read, so the synth answers with the
// value it holds. A text that holds a value reads as it always did.
TEST_F (Vst3Host, TypedTextWithoutAValueKeepsTheParameter)
{
    auto instance = loadQuarlow (48000.0, 512);
    ASSERT_NE (instance, nullptr);
    struct Row
    {
        const char* name;
        const char* set;   // a text that holds a value
        const char* shown; // what the parameter then shows
        std::vector<const char*> junk;
    };
    const Row rows[] = {
        { "cutoff", "1.2 kHz", "1.20 kHz", { "abc", "", " ", "kHz", "-", "inf" } },
        { "filter model", "Diode", "diode", { "abc", "", "x2" } },
        { "filter enabled", "off", "off", { "abc", "", "maybe" } },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        auto* parameter = findParameter (*instance, row.name);
        ASSERT_NE (parameter, nullptr);
        quarlow::host::setParameterText (*instance, row.name, row.set);
        quarlow::host::settle (*instance, 512);
        // Fatal on purpose: the junk texts are judged against this state, so a wrong starting
        // point would make their results meaningless.
        ASSERT_EQ (parameter->getCurrentValueAsText(), row.shown);
        const float held = parameter->getValue();
        for (const char* text : row.junk)
        {
            // Each junk text is tried in two ways: first the bare conversion, which has to answer
            // with the held value, then the full path of setting and settling, after which the
            // shown text has to be the same.
            EXPECT_NEAR (parameter->getValueForText (text), held, 1.0e-6f) << "\"" << text << "\"";
            quarlow::host::setParameterText (*instance, row.name, text);
            quarlow::host::settle (*instance, 512);
            EXPECT_EQ (parameter->getCurrentValueAsText(), row.shown) << "\"" << text << "\"";
        }
    }
    // Correct texts still read with their units.
    auto* cutoff = findParameter (*instance, "cutoff");
    // A bare number counts in the parameter's own unit, so "500" means 500 Hz and not 500 kHz.
    quarlow::host::setParameterText (*instance, "cutoff", "500");
    EXPECT_EQ (cutoff->getCurrentValueAsText(), "500 Hz");
}

TEST_F (Vst3Host, ProcessesEveryBlockSizeAndRateWithFiniteOutput)
{
    for (const double rate : { 44100.0, 48000.0, 96000.0 })
    {
        auto instance = loadQuarlow (rate, 4096);
        ASSERT_NE (instance, nullptr);
        // Prepared once for 4096, the largest size in the list below, so every smaller block stays
        // within what was announced.
        instance->prepareToPlay (rate, 4096);

        for (const int blockSize : { 1, 17, 64, 512, 4096 })
        {
            juce::AudioBuffer<float> buffer (2, blockSize);
            juce::MidiBuffer midi;
            midi.addEvent (juce::MidiMessage::noteOn (1, 45, 0.8f), 0);
            // In a block of one sample both events fall on sample 0. A MidiBuffer keeps events of
            // equal time in the order they were added, so the note still starts before it ends.
            midi.addEvent (juce::MidiMessage::noteOff (1, 45), blockSize - 1);
            for (int repeat = 0; repeat < 4; ++repeat)
            {
                buffer.clear();
                instance->processBlock (buffer, midi);
                for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
                    for (int i = 0; i < blockSize; ++i)
                        ASSERT_TRUE (std::isfinite (buffer.getSample (ch, i))) << rate << " Hz, block " << blockSize;
            }
        }
        instance->releaseResources();
    }
}

TEST_F (Vst3Host, PlaysABassNoteAtItsPitch)
{
    constexpr double rate = 48000.0;
    constexpr int block = 512;
    auto instance = loadQuarlow (rate, block);
    ASSERT_NE (instance, nullptr);
    instance->prepareToPlay (rate, block);

    std::vector<float> left;
    // 100 blocks of 512 are 51 200 samples, about 1.07 s at 48 kHz.
    for (int b = 0; b < 100; ++b) // a little over a second
    {
        juce::AudioBuffer<float> buffer (2, block);
        buffer.clear();
        juce::MidiBuffer midi;
        if (b == 0)
            midi.addEvent (juce::MidiMessage::noteOn (1, 45, 1.0f), 0);
        instance->processBlock (buffer, midi);
        left.insert (left.end(), buffer.getReadPointer (0), buffer.getReadPointer (0) + block);
    }
    instance->releaseResources();

    // Steady part: from 0.3 s on.
    const auto start = static_cast<size_t> (0.3 * rate);
    float peak = 0.0f;
    int upwardCrossings = 0;
    // The start is sample 14 400, so reading the sample before it stays inside the buffer, and the
    // attack is left out of both the peak and the count.
    for (size_t i = start; i < left.size(); ++i)
    {
        peak = std::max (peak, std::abs (left[i]));
        // A wave that rises through zero once a period adds one per period. The earlier sample has
        // to be strictly negative, so a run of zeros counts once at most.
        upwardCrossings += (left[i - 1] < 0.0f && left[i] >= 0.0f) ? 1 : 0;
    }
    const double seconds = static_cast<double> (left.size() - start) / rate;
    EXPECT_GT (peak, 0.05f) << "the note sounds";
    EXPECT_LT (peak, 1.0f);
    // The steady part is 36 800 samples, about 0.77 s, in which 110 Hz gives some 84 crossings;
    // the tolerance of 3 Hz leaves room for about two more or fewer.
    EXPECT_NEAR (upwardCrossings / seconds, 110.0, 3.0) << "note 45 is A2";
}

TEST_F (Vst3Host, StateRoundTripRestoresParameters)
{
    auto source = loadQuarlow (48000.0, 512);
    ASSERT_NE (source, nullptr);

    auto* sourceCutoff = findParameter (*source, "cutoff");
    ASSERT_NE (sourceCutoff, nullptr);
    // Well away from where a new instance opens (20.0 kHz, when 632 Hz already reads as 0.5), so
    // the target can only match by taking the state.
    sourceCutoff->setValueNotifyingHost (0.25f);

    juce::MemoryBlock state;
    source->getStateInformation (state);
    ASSERT_GT (state.getSize(), 0u);

    auto target = loadQuarlow (48000.0, 512);
    ASSERT_NE (target, nullptr);
    target->setStateInformation (state.getData(), static_cast<int> (state.getSize()));

    auto* targetCutoff = findParameter (*target, "cutoff");
    ASSERT_NE (targetCutoff, nullptr);
    EXPECT_NEAR (targetCutoff->getValue(), 0.25f, 1.0e-4f);
}

// The host reads the program from the plug-in after it hands over a saved state: a project saved
// with a factory sound reopens showing that program, not the first one.
TEST_F (Vst3Host, AReopenedStateShowsItsProgram)
{
    auto source = loadQuarlow (48000.0, 512);
    ASSERT_NE (source, nullptr);
    // Makes sure that program 9, counted from 0, exists.
    ASSERT_GT (source->getNumPrograms(), 10);
    source->setCurrentProgram (9);
    ASSERT_EQ (source->getCurrentProgram(), 9);
    juce::MemoryBlock state;
    source->getStateInformation (state);

    auto target = loadQuarlow (48000.0, 512);
    ASSERT_NE (target, nullptr);
    // The target must not start on program 9, or the last checks would pass without the state
    // having any effect.
    ASSERT_NE (target->getCurrentProgram(), 9);
    target->setStateInformation (state.getData(), static_cast<int> (state.getSize()));
    // The program is read after silent blocks and a run of the message loop, as a running host
    // would see it.
    quarlow::host::settle (*target, 512);
    EXPECT_EQ (target->getCurrentProgram(), 9);
    EXPECT_EQ (target->getProgramName (target->getCurrentProgram()), source->getProgramName (9));
}

int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);
    // Runs the tests defined below main as well, since each registers itself during static
    // initialisation.
    return RUN_ALL_TESTS();
}

TEST_F (Vst3Host, ArpeggioOfAKeyInsideABlockStartsAtTheKeyWhateverTheBlockSize)
{
    // Note 45 at 0.5 s, played straight and through the arpeggiator, in blocks that put the key
    // on a block's start (64) and inside one (333, 1024). The arpeggio's first note is the
    // key's own note at the key's sample, so it starts where the straight note starts, and the
    // three arpeggio renders agree sample for sample.
    constexpr double rate = 48000.0;
    // 24 000 is 375 blocks of 64 exactly. With 333 the key falls 24 samples into its block (72 x
    // 333 = 23 976), and with 1024 it falls 448 in (23 x 1024 = 23 552).
    constexpr int keyAt = 24000;
    constexpr int length = 36000;
    // Each render uses a new instance, so no voice or arpeggio position carries over from another.
    // A failed load gives an empty result, in which no audible sample is found.
    const auto render = [&] (bool arpeggiate, int block) {
        auto instance = loadQuarlow (rate, block);
        std::vector<float> out;
        if (instance == nullptr)
            return out;
        instance->prepareToPlay (rate, block);
        // Set before the first block, so the mode has half a second of silent blocks to take
        // effect before the key arrives.
        quarlow::host::setParameterText (*instance, "perform mode", arpeggiate ? "arp" : "off");
        juce::AudioBuffer<float> buffer (2, block);
        for (int pos = 0; pos < length; pos += block)
        {
            // The last block is cut short, for example to 32 samples at a block size of 64, so
            // each render is exactly 36 000 samples long and the results can be compared whole.
            const int n = std::min (block, length - pos);
            juce::MidiBuffer midi;
            if (keyAt >= pos && keyAt < pos + n)
                midi.addEvent (juce::MidiMessage::noteOn (1, 45, 1.0f), keyAt - pos);
            // A view onto the larger buffer's memory, not a copy: it gives the processor a block
            // of exactly n samples.
            juce::AudioBuffer<float> view (buffer.getArrayOfWritePointers(), 2, 0, n);
            view.clear();
            instance->processBlock (view, midi);
            out.insert (out.end(), view.getReadPointer (0), view.getReadPointer (0) + n);
        }
        instance->releaseResources();
        return out;
    };
    const auto firstAudible = [] (const std::vector<float>& x) {
        const auto it = std::find_if (x.begin(), x.end(), [] (float v) { return std::abs (v) > 1.0e-4f; }); // -80 dBFS
        return it == x.end() ? -1 : static_cast<int> (it - x.begin());
    };

    const int straight = firstAudible (render (false, 1024));
    // Also catches the -1 that stands for a silent or failed render, before the arpeggio renders
    // are compared with it.
    ASSERT_GE (straight, keyAt);
    EXPECT_LE (straight, keyAt + 16) << "the straight note starts within its latency";

    const auto reference = render (true, 64);
    EXPECT_EQ (firstAudible (reference), straight) << "block size 64";
    for (const int block : { 333, 1024 })
    {
        const auto arpeggio = render (true, block);
        EXPECT_EQ (firstAudible (arpeggio), straight) << "block size " << block;
        // Compares every sample exactly, with no tolerance: a difference in the last bit between
        // block sizes fails.
        EXPECT_TRUE (arpeggio == reference) << "block size " << block << " renders other samples";
    }
}

TEST_F (Vst3Host, RatesItDoesNotPlayAtGiveSilenceAndNoAbort)
{
    // The host hands back the plug-in's own MIDI in the buffer: each block gets a fresh one.
    const auto loudestOfANote = [] (juce::AudioPluginInstance& instance) {
        float loudest = 0.0f;
        // Four blocks of 512 are about 43 ms at 48 kHz. The key is held throughout, and the
        // magnitude is taken over both channels.
        for (int b = 0; b < 4; ++b)
        {
            juce::AudioBuffer<float> buffer (2, 512);
            buffer.clear();
            juce::MidiBuffer midi;
            if (b == 0)
                midi.addEvent (juce::MidiMessage::noteOn (1, 45, 1.0f), 0);
            instance.processBlock (buffer, midi);
            loudest = std::max (loudest, buffer.getMagnitude (0, 512));
        }
        return loudest;
    };
    // Zero, not a number, and two rates far above those used for audio; the instance is loaded at
    // 48 kHz each time, so only the prepare call sees the odd rate.
    for (const double rate : { 0.0, std::numeric_limits<double>::quiet_NaN(), 1.0e7, 1.0e10 })
    {
        auto instance = loadQuarlow (48000.0, 512);
        ASSERT_NE (instance, nullptr);
        instance->prepareToPlay (rate, 512);
        // Exact zero is meant here, not merely a quiet signal.
        EXPECT_EQ (loudestOfANote (*instance), 0.0f) << rate;
        instance->releaseResources();

        // The same instance is prepared again at an ordinary rate and has to sound, which shows
        // that the refused rate left no lasting silence behind.
        instance->prepareToPlay (48000.0, 512);
        EXPECT_GT (loudestOfANote (*instance), 1.0e-3f) << rate;
        instance->releaseResources();
    }
}
