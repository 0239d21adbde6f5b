// Loading a saved state, as a host does when it opens a session or steps through presets: every
// factory sound's state, each loaded over the one before, into the processor itself and into the
// CLAP plug-in through the built module (the VST3's figures come from quarlow_plugin_bench). The
// figures are the median, 99th percentile and largest of the sounds' load times, each sound's
// time being the median of its rounds.
//
// The program list a host reads at start (its number of programs and every name) is timed too.
#include "StateLoadTiming.h"
#include "processor/QuarlowAudioProcessor.h"
#include "tests/clap/ClapModule.h"
#include "tests/clap/TestHost.h"

#include <benchmark/benchmark.h>
#include <algorithm>
#include <cstring>
#include <vector>

namespace
{
// Every factory program's state as the processor saves it.
const std::vector<juce::MemoryBlock>& factoryStates()
{
    static const std::vector<juce::MemoryBlock> states = [] {
        std::vector<juce::MemoryBlock> result;
        QuarlowAudioProcessor processor;
        for (int p = 0; p < processor.getNumPrograms(); ++p)
        {
            processor.setCurrentProgram (p);
            juce::MemoryBlock state;
            processor.getStateInformation (state);
            result.push_back (std::move (state));
        }
        return result;
    }();
    return states;
}

void StateLoad_Processor (benchmark::State& state)
{
    QuarlowAudioProcessor processor;
    processor.setRateAndBufferSizeDetails (48000.0, 512);
    processor.prepareToPlay (48000.0, 512);
    quarlow::bench::timeStateLoads (state, factoryStates(), [&] (const juce::MemoryBlock& bytes) {
        processor.setStateInformation (bytes.getData(), static_cast<int> (bytes.getSize()));
    });
}

// A host's input stream over one state.
struct StateStream
{
    explicit StateStream (const juce::MemoryBlock& bytes) : block (bytes)
    {
        stream.ctx = this;
        stream.read = [] (const clap_istream_t* s, void* buffer, std::uint64_t size) -> std::int64_t {
            auto& self = *static_cast<StateStream*> (s->ctx);
            const auto n = std::min<std::uint64_t> (size, self.block.getSize() - self.position);
            std::memcpy (buffer, static_cast<const char*> (self.block.getData()) + self.position, n);
            self.position += n;
            return static_cast<std::int64_t> (n);
        };
    }

    const juce::MemoryBlock& block;
    std::uint64_t position = 0;
    clap_istream_t stream {};
};

void StateLoad_Clap (benchmark::State& state)
{
    const quarlow::clap_test::EntryScope scope;
    quarlow::clap_test::TestHost host;
    const auto& factory = scope.factory();
    const auto* plugin = factory.create_plugin (&factory, host.host(), "com.mavexe.quarlow");
    plugin->init (plugin);
    plugin->activate (plugin, 48000.0, 1, 512);
    const auto* extension = static_cast<const clap_plugin_state_t*> (plugin->get_extension (plugin, CLAP_EXT_STATE));
    quarlow::bench::timeStateLoads (state, factoryStates(), [&] (const juce::MemoryBlock& bytes) {
        StateStream in (bytes);
        if (! extension->load (plugin, &in.stream))
            std::abort();
    });
    plugin->deactivate (plugin);
    plugin->destroy (plugin);
}

// What a host reads at start: the number of programs and every program's name.
void ProgramList_Processor (benchmark::State& state)
{
    QuarlowAudioProcessor processor;
    int characters = 0;
    for (auto _ : state)
    {
        const int count = processor.getNumPrograms();
        for (int p = 0; p < count; ++p)
            characters += processor.getProgramName (p).length();
    }
    benchmark::DoNotOptimize (characters);
    state.counters["programs"] = processor.getNumPrograms();
}
} // namespace

BENCHMARK (StateLoad_Processor)->Name ("StateLoad/processor")->Iterations (1)->UseManualTime()->Unit (benchmark::kMillisecond);
BENCHMARK (StateLoad_Clap)->Name ("StateLoad/clap")->Iterations (1)->UseManualTime()->Unit (benchmark::kMillisecond);
BENCHMARK (ProgramList_Processor)->Name ("ProgramList/processor")->Unit (benchmark::kMicrosecond);
