/*
 * Keeps one synth processor for the whole fuzzing run and turns a broken expectation into an
 * abort, which libFuzzer records as a crash. The processor is built at the first request, once the
 * framework is initialised, so whatever one input leaves in it is there for the next. The render
 * check plays a note through it in blocks of the prepared size and hands each output sample to the
 * same aborting check.
 */
#include "FuzzSupport.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace quarlow::fuzz
{
namespace
{
constexpr double sampleRate = 48000.0;
constexpr int maxBlock = 512;
} // namespace

QuarlowAudioProcessor& sharedProcessor()
{
    // Never destroyed: libFuzzer leaves through exit(), and the framework's shutdown must not
    // race the static destructors of a half-finished run.
    static const auto* juceInit = new juce::ScopedJuceInitialiser_GUI();
    static auto* processor = [] {
        auto* p = new QuarlowAudioProcessor();
        p->setRateAndBufferSizeDetails (sampleRate, maxBlock);
        p->prepareToPlay (sampleRate, maxBlock);
        return p;
    }();
    juce::ignoreUnused (juceInit);
    return *processor;
}

void require (bool condition, const char* what)
{
    if (condition)
        return;
    std::fprintf (stderr, "fuzz check failed: %s\n", what);
    std::abort();
}

void requireCleanRender (QuarlowAudioProcessor& processor, int blocks)
{
    juce::AudioBuffer<float> buffer (2, maxBlock);
    for (int b = 0; b < blocks; ++b)
    {
        juce::MidiBuffer midi;
        if (b == 0)
            midi.addEvent (juce::MidiMessage::noteOn (1, 48, 0.9f), 3);
        // With a single block both events share it: the note starts at sample 3 and ends at 100.
        if (b == blocks - 1)
            midi.addEvent (juce::MidiMessage::noteOff (1, 48), 100);
        processor.processBlock (buffer, midi);
        for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
            for (int i = 0; i < buffer.getNumSamples(); ++i)
            {
                const float x = buffer.getSample (ch, i);
                require (std::isfinite (x), "output sample is not finite");
                // Zero lies below the smallest normal float, about 1.18e-38, without being
                // denormal, so it passes first.
                require (x == 0.0f || std::abs (x) >= std::numeric_limits<float>::min(), "output sample is denormal");
            }
    }
}
} // namespace quarlow::fuzz
