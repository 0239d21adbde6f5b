// Loading a saved state into the VST3, through the framework's own VST3 hosting as a host loads
// one: every factory program's state, each loaded over the one before. The figures are the
// median, 99th percentile and largest of the programs' load times, each program's time being the
// median of its rounds. quarlow_bench times the processor and the CLAP module the same way.
#include "host/HostedQuarlow.h"

#include <benchmark/benchmark.h>
#include <algorithm>
#include <chrono>
#include <vector>

namespace
{
constexpr int rounds = 5;

double quantile (std::vector<double> values, double q)
{
    if (values.empty())
        return 0.0;
    std::sort (values.begin(), values.end());
    return values[static_cast<size_t> (q * static_cast<double> (values.size() - 1) + 0.5)];
}

void StateLoad_Vst3 (benchmark::State& state)
{
    auto instance = quarlow::host::loadPreparedVst3 (48000.0, 512);
    if (instance == nullptr)
    {
        state.SkipWithError ("the VST3 did not load");
        return;
    }

    // Every factory program's state, as the host saves it.
    std::vector<juce::MemoryBlock> states;
    for (int p = 0; p < instance->getNumPrograms(); ++p)
    {
        instance->setCurrentProgram (p);
        quarlow::host::settle (*instance, 512);
        juce::MemoryBlock saved;
        instance->getStateInformation (saved);
        states.push_back (std::move (saved));
    }

    std::vector<std::vector<double>> times (states.size());
    double total = 0.0;
    for (auto _ : state)
    {
        for (int r = 0; r < rounds; ++r)
            for (size_t i = 0; i < states.size(); ++i)
            {
                const auto start = std::chrono::steady_clock::now();
                instance->setStateInformation (states[i].getData(), static_cast<int> (states[i].getSize()));
                const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
                times[i].push_back (elapsed.count());
                total += elapsed.count();
            }
        state.SetIterationTime (total);
    }
    instance->releaseResources();

    std::vector<double> perState;
    for (const auto& t : times)
        perState.push_back (quantile (t, 0.5));
    state.counters["states"] = static_cast<double> (states.size());
    state.counters["median_ms"] = 1.0e3 * quantile (perState, 0.5);
    state.counters["p99_ms"] = 1.0e3 * quantile (perState, 0.99);
    state.counters["max_ms"] = 1.0e3 * quantile (perState, 1.0);
}
} // namespace

BENCHMARK (StateLoad_Vst3)->Name ("StateLoad/vst3")->Iterations (1)->UseManualTime()->Unit (benchmark::kMillisecond);

int main (int argc, char** argv)
{
    // The hosting needs the framework's message loop, as a host's main thread runs it.
    const juce::ScopedJuceInitialiser_GUI framework;
    benchmark::Initialize (&argc, argv);
    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
