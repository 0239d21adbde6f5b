// Cost per sample of the voice's drive stages (at 192 kHz, the oversampled rate of a 96 kHz
// session) and of its modulation effect and post equaliser (at 96 kHz), with typical settings.
#include "dsp/drive/CharacterStage.h"
#include "dsp/drive/DriveShaper.h"
#include "dsp/drive/MultibandDrive.h"
#include "dsp/effects/ModFx.h"
#include "dsp/effects/PostEq.h"
#include "parameters/ParameterTable.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace
{
namespace qd = quarlow::dsp;

// bassBlock compares its rate with this constant for exact equality, so callers pass hostRate or
// oversampledRate themselves, not a recomputed value.
constexpr double hostRate = 96000.0;
constexpr double oversampledRate = 2.0 * hostRate;
constexpr int blockSize = 4096;

// A bright bass note: a 55 Hz saw at 0.8 with a little noise.
const std::vector<float>& bassBlock (double rate)
{
    static std::vector<float> hostBlock, oversampledBlock;
    // Two blocks are cached, one per rate; a rate other than hostRate lands in the oversampled
    // block, whose content is fixed by the first call that fills it.
    auto& block = rate == hostRate ? hostBlock : oversampledBlock;
    if (block.empty())
    {
        unsigned seed = 1u;
        for (int n = 0; n < blockSize; ++n)
        {
            // Unsigned arithmetic wraps by definition, and the fixed seed gives the same noise on
            // every run, so figures stay comparable.
            seed = seed * 1664525u + 1013904223u;
            const double phase = std::fmod (55.0 * n / rate, 1.0);
            // The shift leaves 24 bits, 0 to 16777215; dividing by 8388608 and subtracting 1 maps
            // them to -1 up to just below 1, so the noise adds at most 0.02 to the saw.
            block.push_back (static_cast<float> (0.8 * (2.0 * phase - 1.0) + 0.02 * ((seed >> 8) / 8388608.0 - 1.0)));
        }
    }
    return block;
}

template <typename Process>
void runBlocks (benchmark::State& state, double rate, Process&& process)
{
    // Fetched ahead of the timed loop, so that filling the block on first use is not measured.
    const auto& input = bassBlock (rate);
    for (auto _ : state)
    {
        float sum = 0.0f;
        for (float x : input)
            sum += process (x);
        // Without a use of the sum the compiler could drop the processing as dead code.
        benchmark::DoNotOptimize (sum);
    }
    // The rate divides the samples, in units of 1e9, by the elapsed time, and the inversion turns
    // that into nanoseconds per sample: 1000 iterations in 0.04096 s are 4096000 samples, 0.004096
    // / 0.04096 = 0.1, inverted 10 ns.
    state.counters["ns_per_sample"] = benchmark::Counter (static_cast<double> (state.iterations()) * blockSize * 1.0e-9,
                                                          benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void driveShaper (benchmark::State& state)
{
    qd::DriveShaper shaper;
    shaper.prepare (oversampledRate);
    shaper.selectMode (static_cast<int> (state.range (0)));
    shaper.snapToCurrentMode();
    shaper.setDrive (12.0f);
    runBlocks (state, oversampledRate, [&] (float x) { return shaper.process (x); });
}
BENCHMARK (driveShaper)->ArgName (quarlow::params::mode.id)->Arg (0)->Arg (1)->Arg (2);

void driveShaperModeCrossfade (benchmark::State& state)
{
    qd::DriveShaper shaper;
    shaper.prepare (oversampledRate);
    shaper.setDrive (12.0f);
    int counter = 0;
    runBlocks (state, oversampledRate, [&] (float x) {
        // A new mode is chosen only once the last crossfade has ended, in the order 1, 2, 0, 1;
        // neighbours always differ. The counter lives outside the lambda, so the order carries on
        // across blocks.
        if (! shaper.isCrossfading())
            shaper.selectMode (++counter % 3);
        return shaper.process (x);
    });
}
BENCHMARK (driveShaperModeCrossfade);

void characterStage (benchmark::State& state)
{
    qd::CharacterStage stage;
    stage.setup (1.4f * 0.5f, 0.28f * 0.5f);
    runBlocks (state, oversampledRate, [&] (float x) { return stage.process (x); });
}
BENCHMARK (characterStage);

void multibandDrive (benchmark::State& state)
{
    qd::MultibandDrive unit;
    unit.prepare (oversampledRate);
    unit.setEnabled (true);
    unit.setMix (0.7f);
    unit.setCrossover (qd::MultibandDrive::lowCrossoverPoint, 200.0f);
    unit.setCrossover (qd::MultibandDrive::highCrossoverPoint, 2200.0f);
    const float drives[] = { 6.0f, 9.0f, 12.0f };
    for (int band = 0; band < qd::MultibandDrive::numBands; ++band)
    {
        // The band index doubles as the mode, so band 0 runs mode 0 at drive 6 and band 2 mode 2
        // at drive 12; drives needs an entry for every band.
        unit.setBandMode (band, band);
        unit.setBandDrive (band, drives[band]);
    }
    runBlocks (state, oversampledRate, [&] (float x) { return unit.process (x); });
}
BENCHMARK (multibandDrive);

void modFx (benchmark::State& state)
{
    qd::ModFx fx;
    fx.prepare (hostRate);
    fx.setEnabled (true);
    fx.setMode (static_cast<int> (state.range (0)));
    fx.setRate (0.8f);
    fx.setDepth (0.6f);
    fx.setFeedback (0.4f);
    fx.setMix (0.5f);
    // The lambda holds the effect by reference, so its state runs on from one block to the next.
    runBlocks (state, hostRate, [&] (float x) { return fx.process (x); });
}
BENCHMARK (modFx)->ArgName (quarlow::params::mode.id)->Arg (0)->Arg (1)->Arg (2);

void postEq (benchmark::State& state)
{
    qd::PostEq eq;
    eq.setTilt (4.0f);
    eq.setNotchFrequency (800.0f);
    eq.setNotchDepth (0.6f);
    eq.prepare (hostRate);
    eq.setEnabled (true);
    // The settings are made once, before timing, so the figure covers process alone with tilt and
    // notch held still.
    runBlocks (state, hostRate, [&] (float x) { return eq.process (x); });
}
BENCHMARK (postEq);
} // namespace
