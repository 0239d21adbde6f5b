#include "BassLinePlayer.h"
#include "parameters/ParameterTable.h"

#include <benchmark/benchmark.h>
#include <algorithm>
#include <vector>

// What the plug-in path around the sound engine costs: the init sound plays the bass line (the
// BassLine cases' line and playing style) through the whole audio callback
// (QuarlowAudioProcessor::processBlock: MIDI, the performance layer, parameter reads, meters,
// scope) and through the engine alone (the voice in the same stretches, notes as the processor
// starts them, the master effects), play by play in turn. Both render the same samples, which
// the case checks.
//
// Counters: "engine_realtime" and "plugin_realtime" in times real time, "path_percent" how much
// longer the callback takes than the engine, all over every play; the "least_" ones are of each
// block's least time over the plays (leastPerBlock).
//
// QUARLOW_BENCH_SHORT=1 plays 5 s once each, for instruction counts: under callgrind, collect
// 'QuarlowAudioProcessor::processBlock*' for the callback and '*playEngineBlock*' for the engine.
namespace
{
using namespace quarlow::bench;

// The processor's note handling for a line without chords: a key's note-on glides from a held
// one when legato is on; a note-off with another key still held goes back to it.
struct HeldKeys
{
    std::vector<std::pair<int, float>> keys; // note, velocity; newest last

    void noteOn (quarlow::dsp::SynthEngine& engine, int note, float velocity, bool legatoOn)
    {
        const bool legato = legatoOn && ! keys.empty() && engine.getCurrentNote() >= 0;
        keys.emplace_back (note, velocity);
        engine.noteOn (note, velocity, legato);
    }

    void noteOff (quarlow::dsp::SynthEngine& engine, int note)
    {
        keys.erase (std::remove_if (keys.begin(), keys.end(), [note] (const auto& k) { return k.first == note; }), keys.end());
        if (keys.empty())
            engine.noteOff();
        else if (const int sounding = engine.getCurrentNote(); sounding >= 0 && keys.back().first != sounding)
            engine.noteOn (keys.back().first, keys.back().second, true);
    }
};

// Kept out of line so that a profiler can collect it alone.
__attribute__ ((noinline)) void playEngineBlock (quarlow::dsp::SynthEngine& engine, HeldKeys& held, juce::AudioBuffer<float>& buffer,
                                                 const Event* events, int numEvents, int blockStart, bool legato)
{
    buffer.clear();
    int position = 0;
    for (int e = 0; e < numEvents; ++e)
    {
        const int at = events[e].sample - blockStart;
        if (at > position)
            engine.renderVoice (buffer, position, at - position);
        position = std::max (position, at);
        if (events[e].velocity > 0)
            held.noteOn (engine, events[e].note, static_cast<float> (events[e].velocity) / 127.0f, legato);
        else
            held.noteOff (engine, events[e].note);
    }
    if (position < blockSize)
        engine.renderVoice (buffer, position, blockSize - position);
    engine.renderMasterEffects (buffer);
}

LineTimes playEngine (QuarlowAudioProcessor& processor, int numBlocks)
{
    auto& engine = processor.engine;
    const bool legato = processor.apvts.getRawParameterValue (quarlow::params::legato.id)->load() > 0.5f;
    std::array<float, quarlow::numMacros> macros {};
    for (int m = 0; m < quarlow::numMacros; ++m)
        macros[(std::size_t) m] = processor.getMacroValue (m);
    engine.setMacroValues (macros);
    engine.setHostBpm (120.0f);

    const auto events = scriptBassLine (numBlocks * blockSize);
    LineTimes times;
    times.blockSeconds.resize ((std::size_t) numBlocks);
    times.timerSeconds = timerOverheadSeconds();
    juce::AudioBuffer<float> buffer (2, blockSize);
    HeldKeys held;
    std::size_t next = 0;
    for (int block = 0; block < numBlocks; ++block)
    {
        const int blockStart = block * blockSize;
        std::size_t end = next;
        while (end < events.size() && events[end].sample < blockStart + blockSize)
            ++end;

        const double before = threadSeconds();
        playEngineBlock (engine, held, buffer, events.data() + next, (int) (end - next), blockStart, legato);
        const double elapsed = std::max (0.0, threadSeconds() - before - times.timerSeconds);

        next = end;
        times.blockSeconds[(std::size_t) block] = elapsed;
        times.totalSeconds += elapsed;
        times.checksum += buffer.getMagnitude (0, blockSize);
    }
    return times;
}

void pluginPathBenchmark (benchmark::State& state)
{
    const int numBlocks = static_cast<int> (hostRate * (shortRun() ? 5.0 : 60.0)) / blockSize;
    std::vector<LineTimes> enginePlays, pluginPlays;
    const auto fresh = [] (auto&& player)
    {
        QuarlowAudioProcessor processor;
        setParameter (processor, quarlow::params::legato.id, 1.0f);
        setParameter (processor, quarlow::params::glideTime.id, 0.06f);
        processor.prepareToPlay (hostRate, blockSize);
        return player (processor);
    };

    for (auto _ : state)
    {
        enginePlays.clear();
        pluginPlays.clear();
        for (int play = 0; play < numPlays(); ++play)
        {
            enginePlays.push_back (fresh ([&] (QuarlowAudioProcessor& p) { return playEngine (p, numBlocks); }));
            pluginPlays.push_back (fresh ([&] (QuarlowAudioProcessor& p) { return playBassLine (p, numBlocks); }));
        }
        state.SetIterationTime (joinPlays (pluginPlays).totalSeconds);
    }
    if (! playsAgree (enginePlays) || ! playsAgree (pluginPlays) || enginePlays.front().checksum != pluginPlays.front().checksum)
    {
        state.SkipWithError ("the engine and the callback rendered different lines");
        return;
    }

    const auto engine = joinPlays (enginePlays), plugin = joinPlays (pluginPlays);
    const auto leastEngine = leastPerBlock (enginePlays), leastPlugin = leastPerBlock (pluginPlays);
    state.counters["engine_realtime"] = engine.realtime();
    state.counters["plugin_realtime"] = plugin.realtime();
    state.counters["path_percent"] = 100.0 * (plugin.totalSeconds / engine.totalSeconds - 1.0);
    state.counters["least_engine_realtime"] = leastEngine.realtime();
    state.counters["least_plugin_realtime"] = leastPlugin.realtime();
    state.counters["least_path_percent"] = 100.0 * (leastPlugin.totalSeconds / leastEngine.totalSeconds - 1.0);
}
} // namespace

BENCHMARK (pluginPathBenchmark)->Name ("PluginPath/init")->Iterations (1)->UseManualTime()->Unit (benchmark::kMillisecond);
