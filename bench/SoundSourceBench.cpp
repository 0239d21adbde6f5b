#include "dsp/filter/OnePoleHighPass.h"
#include "dsp/oscillators/NoiseGenerator.h"
#include "dsp/oscillators/PdOscillator.h"
#include "dsp/oscillators/SubOscillator.h"
#include "parameters/ParameterTable.h"

#include <benchmark/benchmark.h>

// Per-sample cost of the voice's sound sources at the rate each runs for a 48 kHz host:
// oscillators and subs at 96 kHz (oversampled twice), noise and its high-pass at both rates.
// Each reports the time per sample as "per_sample".
namespace
{
constexpr double oversampledRate = 96000.0;
constexpr double hostRate = 48000.0;
constexpr int blockSize = 1024;

using quarlow::dsp::PdOscillator;
using quarlow::dsp::PdWave;

void reportPerSample (benchmark::State& state)
{
    state.counters["per_sample"] = benchmark::Counter (static_cast<double> (blockSize),
                                                       benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.SetItemsProcessed (state.iterations() * blockSize);
}

void startNote (PdOscillator& osc, PdWave wave, float hz)
{
    osc.setSampleRate (oversampledRate);
    osc.wave = wave;
    osc.gain = quarlow::dsp::getPdWaveNormalisationGains()[static_cast<int> (wave)];
    osc.frequency = hz;
    osc.dcwDepth = 0.8f;
    osc.dcwEnvelope.setParameters ({ 0.005f, 0.3f, 0.6f, 0.2f });
    osc.dcwEnvelope.noteOn();
}

// Typical: one saw at note 33 (55 Hz), DCW envelope running, no warp, morph or sync.
void pdOscillatorSaw (benchmark::State& state)
{
    PdOscillator osc;
    startNote (osc, PdWave::saw, 55.0f);
    for (auto _ : state)
    {
        float sum = 0.0f;
        for (int i = 0; i < blockSize; ++i)
            sum += osc.renderSample();
        benchmark::DoNotOptimize (sum);
    }
    reportPerSample (state);
}
BENCHMARK (pdOscillatorSaw);

// Heavier: a resonant wave with pulse-width warp, a morph partner and hard sync to a master.
// The figure is for the slave alone (the master is rendered too, as the voice does).
void pdOscillatorResonantMorphSync (benchmark::State& state)
{
    PdOscillator master, slave;
    startNote (master, PdWave::saw, 55.0f);
    startNote (slave, PdWave::ressaw, 55.0f * 2.37f);
    slave.pulseWidth = 0.3f;
    slave.morph = 0.4f;
    slave.syncMaster = &master;
    slave.syncEnabled = true;
    for (auto _ : state)
    {
        float sum = 0.0f;
        for (int i = 0; i < blockSize; ++i)
        {
            master.renderSample();
            sum += slave.renderSample();
        }
        benchmark::DoNotOptimize (sum);
    }
    reportPerSample (state);
}
BENCHMARK (pdOscillatorResonantMorphSync);

// The voice's four oscillators (osc 1 and 2, left and right, osc 2 detuned and synced) per
// oversampled sample, as the render ticks them.
void pdOscillatorVoiceQuad (benchmark::State& state)
{
    PdOscillator osc[4];
    startNote (osc[0], PdWave::saw, 55.0f);
    startNote (osc[1], PdWave::saw, 55.0f);
    startNote (osc[2], PdWave::square, 55.0f * 1.004f);
    startNote (osc[3], PdWave::square, 55.0f / 1.004f);
    for (auto& o : osc)
        o.morph = 0.2f;
    for (auto _ : state)
    {
        float sum = 0.0f;
        for (int i = 0; i < blockSize; ++i)
            sum += osc[0].renderSample() + osc[1].renderSample() + osc[2].renderSample() + osc[3].renderSample();
        benchmark::DoNotOptimize (sum);
    }
    reportPerSample (state);
}
BENCHMARK (pdOscillatorVoiceQuad);

void subOscillator (benchmark::State& state)
{
    quarlow::dsp::SubOscillator sub;
    sub.prepare (oversampledRate);
    sub.mode = static_cast<int> (state.range (0));
    sub.wave = PdWave::square;
    sub.gain = quarlow::dsp::getPdWaveNormalisationGains()[1];
    sub.amount = 0.5f;
    sub.setFrequency (27.5f);
    for (auto _ : state)
    {
        float sum = 0.0f;
        for (int i = 0; i < blockSize; ++i)
            sum += sub.renderSample();
        benchmark::DoNotOptimize (sum);
    }
    reportPerSample (state);
}
BENCHMARK (subOscillator)->ArgName (quarlow::params::mode.id)->Arg (0)->Arg (1);

// One noise step plus its high-pass with the cutoff pushed every sample, as the render does
// for each share; colours 0 white, 1 pink, 2 brown.
void noiseWithHighPass (benchmark::State& state)
{
    quarlow::dsp::NoiseGenerator noise;
    noise.prepare (hostRate, 0xa1b2c3d4u);
    noise.setColour (static_cast<int> (state.range (0)));
    quarlow::dsp::OnePoleHighPass highPass;
    highPass.prepare (hostRate, 20.0f);
    for (auto _ : state)
    {
        float sum = 0.0f;
        for (int i = 0; i < blockSize; ++i)
        {
            highPass.setCutoff (20.0f);
            sum += highPass.process (noise.nextSample());
        }
        benchmark::DoNotOptimize (sum);
    }
    reportPerSample (state);
}
BENCHMARK (noiseWithHighPass)->ArgName ("colour")->Arg (0)->Arg (1)->Arg (2);
} // namespace
