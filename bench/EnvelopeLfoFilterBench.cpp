#include "dsp/envelopes/Envelope.h"
#include "dsp/filter/VoiceFilter.h"
#include "dsp/modulation/Lfo.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>

// Per-sample cost of the voice's control-rate components and of its filter at the rate each
// runs: the filter at 96 kHz (a 48 kHz host, oversampled twice), envelopes and LFO at 96 kHz
// as a host-rate worst case. Each reports the time per sample as "per_sample".
namespace
{
constexpr double filterRate = 96000.0;
constexpr int blockSize = 1024;

using quarlow::dsp::FilterModel;

std::array<float, blockSize> makeNoise()
{
    std::array<float, blockSize> noise {};
    juce::Random random (7);
    for (auto& x : noise)
        x = 1.6f * random.nextFloat() - 0.8f;
    return noise;
}

void reportPerSample (benchmark::State& state)
{
    state.counters["per_sample"] = benchmark::Counter (static_cast<double> (blockSize),
                                                       benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.SetItemsProcessed (state.iterations() * blockSize);
}

quarlow::dsp::VoiceFilter makeFilter (FilterModel model)
{
    quarlow::dsp::VoiceFilter filter;
    filter.prepare (filterRate);
    filter.selectModel (model);
    filter.snapToCurrentModel();
    filter.setCutoff (1200.0f);
    filter.setResonance (0.4f);
    filter.setPhaseSpread (0.3f);
    return filter;
}

// Typical settings: cutoff and resonance pushed every control sample (every second filter
// sample) but not moving, as in a sustained note without modulation.
void voiceFilterStaticCutoff (benchmark::State& state)
{
    auto filter = makeFilter (static_cast<FilterModel> (state.range (0)));
    const auto noise = makeNoise();
    for (auto _ : state)
    {
        for (int i = 0; i < blockSize; ++i)
        {
            if ((i & 1) == 0)
            {
                filter.setCutoff (1200.0f);
                filter.setResonance (0.4f);
            }
            benchmark::DoNotOptimize (filter.process (noise[static_cast<std::size_t> (i)]));
        }
    }
    reportPerSample (state);
}

// A cutoff that moves every control sample (an envelope or LFO sweep): the coefficient
// update is included in the cost.
void voiceFilterMovingCutoff (benchmark::State& state)
{
    auto filter = makeFilter (static_cast<FilterModel> (state.range (0)));
    const auto noise = makeNoise();
    float position = 0.0f;
    for (auto _ : state)
    {
        for (int i = 0; i < blockSize; ++i)
        {
            if ((i & 1) == 0)
            {
                position += 1.0e-4f;
                if (position > 1.0f)
                    position = 0.0f;
                filter.setCutoff (200.0f + 8000.0f * position);
                filter.setResonance (0.4f);
            }
            benchmark::DoNotOptimize (filter.process (noise[static_cast<std::size_t> (i)]));
        }
    }
    reportPerSample (state);
}

// Back-to-back model crossfades with a moving cutoff: two models, a sine and a cosine per sample.
void voiceFilterCrossfading (benchmark::State& state)
{
    auto filter = makeFilter (FilterModel::ladder);
    const auto noise = makeNoise();
    int next = 0;
    float position = 0.0f;
    for (auto _ : state)
    {
        for (int i = 0; i < blockSize; ++i)
        {
            if (! filter.isCrossfading())
            {
                next = (next + 1) % 4;
                filter.selectModel (static_cast<FilterModel> (next));
            }
            if ((i & 1) == 0)
            {
                position = position > 1.0f ? 0.0f : position + 1.0e-4f;
                filter.setCutoff (200.0f + 8000.0f * position);
            }
            benchmark::DoNotOptimize (filter.process (noise[static_cast<std::size_t> (i)]));
        }
    }
    reportPerSample (state);
}

// The voice's four filters (left/right of the running set and of the idle next set): all
// four take the moving cutoff every control sample, the running two process audio.
// Time per filter-rate sample for the whole set.
void voiceFilterSetOfFourMovingCutoff (benchmark::State& state)
{
    const auto model = static_cast<FilterModel> (state.range (0));
    std::array<quarlow::dsp::VoiceFilter, 4> filters { makeFilter (model), makeFilter (model), makeFilter (model), makeFilter (model) };
    filters[1].setPhaseSpread (-0.3f);
    filters[3].setPhaseSpread (-0.3f);
    const auto noise = makeNoise();
    float position = 0.0f;
    for (auto _ : state)
    {
        for (int i = 0; i < blockSize; ++i)
        {
            if ((i & 1) == 0)
            {
                position = position > 1.0f ? 0.0f : position + 1.0e-4f;
                for (auto& f : filters)
                {
                    f.setCutoff (200.0f + 8000.0f * position);
                    f.setResonance (0.4f);
                }
            }
            const float x = noise[static_cast<std::size_t> (i)];
            benchmark::DoNotOptimize (filters[0].process (x));
            benchmark::DoNotOptimize (filters[1].process (x));
        }
    }
    reportPerSample (state);
}

void envelopeFullCycle (benchmark::State& state)
{
    quarlow::dsp::Envelope envelope;
    envelope.setSampleRate (filterRate);
    envelope.setParameters ({ 0.002f, 0.003f, 0.5f, 0.002f });
    int n = 0;
    for (auto _ : state)
    {
        for (int i = 0; i < blockSize; ++i, ++n)
        {
            if (n % 1000 == 0)
                envelope.noteOn();
            else if (n % 1000 == 700)
                envelope.noteOff();
            benchmark::DoNotOptimize (envelope.getNextSample());
        }
    }
    reportPerSample (state);
}

// The render's per-sample LFO work: the rate update and one value.
void lfoUpdateAndProcess (benchmark::State& state)
{
    quarlow::dsp::Lfo lfo;
    lfo.prepare (filterRate);
    const auto shape = static_cast<int> (state.range (0));
    const auto sync = static_cast<int> (state.range (1));
    float rate = 2.0f;
    for (auto _ : state)
    {
        for (int i = 0; i < blockSize; ++i)
        {
            rate = rate > 10.0f ? 2.0f : rate + 1.0e-4f;
            lfo.update (rate, 0.4f, 30.0f, shape, sync);
            benchmark::DoNotOptimize (lfo.process());
        }
    }
    reportPerSample (state);
}
} // namespace

BENCHMARK (voiceFilterStaticCutoff)->ArgName ("model")->DenseRange (0, 3);
BENCHMARK (voiceFilterMovingCutoff)->ArgName ("model")->DenseRange (0, 3);
BENCHMARK (voiceFilterCrossfading);
BENCHMARK (voiceFilterSetOfFourMovingCutoff)->ArgName ("model")->Arg (0)->Arg (3);
BENCHMARK (envelopeFullCycle);
BENCHMARK (lfoUpdateAndProcess)->ArgNames ({ "shape", "sync" })->Args ({ 0, 0 })->Args ({ 3, 1 });
