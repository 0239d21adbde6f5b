// Loads the built Quarlow.vst3 through the framework's VST3 hosting and drives it as a host would.
#include <juce_audio_processors/juce_audio_processors.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace
{
juce::File vst3Bundle()
{
    // <bundle>/Contents/x86_64-linux/Quarlow.so
    return juce::File (QUARLOW_VST3_BINARY).getParentDirectory().getParentDirectory().getParentDirectory();
}

std::unique_ptr<juce::AudioPluginInstance> loadQuarlow (double sampleRate, int blockSize)
{
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> types;
    format.findAllTypesForFile (types, vst3Bundle().getFullPathName());
    if (types.isEmpty())
        return {};

    juce::String error;
    auto instance = format.createInstanceFromDescription (*types[0], sampleRate, blockSize, error);
    EXPECT_TRUE (error.isEmpty()) << error;
    return instance;
}

// Parameters that the VST3 wrapper itself adds next to the synth's own: bypass and program
// change when present, and the hidden parameters through which VST3 hosts deliver MIDI
// controllers (16 channels x 130), which the synth needs for the mod wheel and MIDI learn.
bool isWrapperParameter (juce::AudioProcessorParameter* parameter)
{
    const auto name = parameter->getName (64);
    return name == "Bypass" || name == "Program" || name.startsWith ("MIDI CC ");
}

int countSynthParameters (juce::AudioPluginInstance& instance)
{
    int count = 0;
    for (auto* parameter : instance.getParameters())
        if (! isWrapperParameter (parameter))
            ++count;
    return count;
}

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
    EXPECT_EQ (countSynthParameters (*instance), 365);

    juce::AudioProcessorParameter* cutoff = nullptr;
    juce::AudioProcessorParameter* first = nullptr;
    for (auto* parameter : instance->getParameters())
    {
        if (isWrapperParameter (parameter))
            continue;
        if (first == nullptr)
            first = parameter;
        if (parameter->getName (64) == "cutoff")
            cutoff = parameter;
    }
    ASSERT_NE (first, nullptr);
    EXPECT_EQ (first->getName (64), "osc 1 wave");
    EXPECT_EQ (first->getCurrentValueAsText(), "saw");

    ASSERT_NE (cutoff, nullptr);
    EXPECT_EQ (cutoff->getCurrentValueAsText(), "20.0 kHz");
    EXPECT_EQ (cutoff->getLabel(), "Hz");
    EXPECT_NEAR (cutoff->getValueForText ("632.46 Hz"), 0.5f, 1.0e-3f);
    EXPECT_TRUE (cutoff->isAutomatable());
}

TEST_F (Vst3Host, ProcessesEveryBlockSizeAndRateWithFiniteOutput)
{
    for (const double rate : { 44100.0, 48000.0, 96000.0 })
    {
        auto instance = loadQuarlow (rate, 4096);
        ASSERT_NE (instance, nullptr);
        instance->prepareToPlay (rate, 4096);

        for (const int blockSize : { 1, 17, 64, 512, 4096 })
        {
            juce::AudioBuffer<float> buffer (2, blockSize);
            juce::MidiBuffer midi;
            midi.addEvent (juce::MidiMessage::noteOn (1, 45, 0.8f), 0);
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
    for (size_t i = start; i < left.size(); ++i)
    {
        peak = std::max (peak, std::abs (left[i]));
        upwardCrossings += (left[i - 1] < 0.0f && left[i] >= 0.0f) ? 1 : 0;
    }
    const double seconds = static_cast<double> (left.size() - start) / rate;
    EXPECT_GT (peak, 0.05f) << "the note sounds";
    EXPECT_LT (peak, 1.0f);
    EXPECT_NEAR (upwardCrossings / seconds, 110.0, 3.0) << "note 45 is A2";
}

TEST_F (Vst3Host, StateRoundTripRestoresParameters)
{
    auto source = loadQuarlow (48000.0, 512);
    ASSERT_NE (source, nullptr);

    juce::AudioProcessorParameter* sourceCutoff = nullptr;
    for (auto* parameter : source->getParameters())
        if (parameter->getName (64) == "cutoff")
            sourceCutoff = parameter;
    ASSERT_NE (sourceCutoff, nullptr);
    sourceCutoff->setValueNotifyingHost (0.25f);

    juce::MemoryBlock state;
    source->getStateInformation (state);
    ASSERT_GT (state.getSize(), 0u);

    auto target = loadQuarlow (48000.0, 512);
    ASSERT_NE (target, nullptr);
    target->setStateInformation (state.getData(), static_cast<int> (state.getSize()));

    for (auto* parameter : target->getParameters())
        if (parameter->getName (64) == "cutoff")
            EXPECT_NEAR (parameter->getValue(), 0.25f, 1.0e-4f);
}

int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);
    return RUN_ALL_TESTS();
}
