/*
 * Times the master effects chain alone, without a voice or the audio callback: a processor
 * supplies only the parameter values, and a separately built chain binds to them, is prepared at
 * the chosen rate and reset once. Each iteration then runs one block of the same noise through it,
 * so delay and reverb state carries over between iterations.
 */
#include "dsp/effects/MasterFxChain.h"
#include "parameters/ParameterTable.h"
#include "processor/QuarlowAudioProcessor.h"

#include <benchmark/benchmark.h>
#include <juce_gui_basics/juce_gui_basics.h>
#include <memory>

namespace
{
constexpr int blockSize = 512;

// Stores straight into the parameter's atomic, so the value is in the parameter's own units, not
// normalised to 0..1. The id must exist, as the pointer is dereferenced unchecked.
void setRaw (QuarlowAudioProcessor& p, const char* id, float value) { p.apvts.getRawParameterValue (id)->store (value); }

// Every effect on, in its most expensive setting: ping-pong delay, reverb, jittered and dithered
// crusher, limiter. Reports the time per sample frame as "per_sample".
void masterFxChainAllEffectsOn (benchmark::State& state)
{
    const auto rate = static_cast<double> (state.range (0));
    const auto channels = static_cast<int> (state.range (1));

    // Declared first so that JUCE outlives the processor, which in turn outlives the chain bound
    // to its parameters.
    juce::ScopedJuceInitialiser_GUI juceInit;
    auto processor = std::make_unique<QuarlowAudioProcessor>();
    setRaw (*processor, quarlow::params::delayEnable.id, 1.0f);
    setRaw (*processor, quarlow::params::delayPingPong.id, 1.0f);
    setRaw (*processor, quarlow::params::delayFeedback.id, 0.7f);
    setRaw (*processor, quarlow::params::delayMix.id, 0.4f);
    setRaw (*processor, quarlow::params::reverbEnable.id, 1.0f);
    setRaw (*processor, quarlow::params::reverbMix.id, 0.4f);
    setRaw (*processor, quarlow::params::crushEnable.id, 1.0f);
    setRaw (*processor, quarlow::params::crushBits.id, 8.0f);
    setRaw (*processor, quarlow::params::crushRateHz.id, 16000.0f);
    setRaw (*processor, quarlow::params::crushJitter.id, 0.3f);
    setRaw (*processor, quarlow::params::crushDither.id, 1.0f);
    setRaw (*processor, quarlow::params::limiterEnable.id, 1.0f);

    auto chain = std::make_unique<quarlow::dsp::MasterFxChain>();
    chain->bindParameters (processor->apvts);
    chain->prepare (rate);
    chain->reset();

    juce::AudioBuffer<float> source (channels, blockSize), buffer (channels, blockSize);
    // The fixed seed gives every run the same noise, from -0.8 up to just below 0.8.
    juce::Random random (1);
    for (int c = 0; c < channels; ++c)
        for (int i = 0; i < blockSize; ++i)
            source.setSample (c, i, random.nextFloat() * 1.6f - 0.8f);

    for (auto _ : state)
    {
        // Processing overwrites the buffer, so each block starts from a fresh copy; the copy is
        // timed too.
        buffer.makeCopyOf (source, true);
        chain->updateParameters();
        chain->process (buffer);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
        benchmark::ClobberMemory();
    }

    // Inverted rate, in seconds per frame whatever the channel count: a 10 us block gives about
    // 19.5 ns.
    state.counters["per_sample"] = benchmark::Counter (static_cast<double> (blockSize),
                                                       benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.SetItemsProcessed (state.iterations() * blockSize);
}
} // namespace

BENCHMARK (masterFxChainAllEffectsOn)
    ->ArgNames ({ "rate", "channels" })
    ->Args ({ 48000, 2 })
    ->Args ({ 96000, 2 })
    ->Args ({ 48000, 1 })
    ->Args ({ 96000, 1 })
    ->Unit (benchmark::kMicrosecond);
