// Loading a saved state into the VST3, through the framework's own VST3 hosting as a host loads
// one: every factory program's state, each loaded over the one before, timed as
// bench/StateLoadTiming.h says. quarlow_bench times the processor and the CLAP module the same way.
#include "bench/StateLoadTiming.h"
#include "host/HostedQuarlow.h"

#include <benchmark/benchmark.h>
#include <vector>

namespace
{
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

    quarlow::bench::timeStateLoads (state, states, [&] (const juce::MemoryBlock& saved) {
        instance->setStateInformation (saved.getData(), static_cast<int> (saved.getSize()));
    });
    instance->releaseResources();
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
