#include "BassLinePlayer.h"
#include "parameters/ParameterTable.h"

#include <benchmark/benchmark.h>

// The whole audio callback (QuarlowAudioProcessor::processBlock) at 48 kHz, block 256, playing
// 60 s of the scripted bass line (BassLinePlayer.h) for four patches: the init sound, a typical
// bass, the heaviest (every stage on) and the typical bass with its effects modulated.
//
// Each case plays the line five times from the same start. Counters: "realtime" is audio seconds
// over the thread's CPU seconds, "median_us" the median block, "p999_us" the 99.9th-percentile
// block time and "max_us" the slowest block, all in thread CPU time over every play.
// "least_realtime", "least_median_us" and "least_p999_us" are the same of each block's least time
// over the plays (leastPerBlock): near an idle core's figures. QUARLOW_BENCH_HEAVIEST=n lists the n
// slowest of those least block times.
//
// QUARLOW_BENCH_SHORT=1 renders 5 s instead, for instruction counts:
//   QUARLOW_BENCH_SHORT=1 valgrind --tool=callgrind --toggle-collect='QuarlowAudioProcessor::processBlock*'
//       quarlow_bench --benchmark_filter=BassLine/typical
// then divide the instructions by 240 000 host samples.
namespace
{
using namespace quarlow::bench;
using namespace quarlow::params;

// One parameter at a plain value.
struct Setting
{
    const Parameter& parameter;
    float value;
};

void apply (QuarlowAudioProcessor& p, std::initializer_list<Setting> settings)
{
    for (const auto& s : settings)
        setParameter (p, s.parameter.id, s.value);
}

// The playing style of the line, not part of any patch: overlapping notes slide.
void playingStyle (QuarlowAudioProcessor& p)
{
    apply (p, {
        { legato, 1.0f },
        { glideTime, 0.06f },
    });
}

void initPatch (QuarlowAudioProcessor&) {}

void typicalPatch (QuarlowAudioProcessor& p)
{
    apply (p, {
        { osc1DcwDepth, 0.7f },
        { osc2Wave, 1.0f },
        { osc2Level, -6.0f },
        { osc2Detune, 7.0f },
        { subLevel, -10.0f },
        { filterCutoff, 300.0f },
        { filterReso, 0.35f },
        { filterEnvAmount, 30.0f },
        { filterDecay, 0.25f },
        { filterSustain, 0.2f },
        { drive, 8.0f },
        { driveAutoMakeup, 1.0f },
        { character, 0.35f },
        { modFxEnable, 1.0f },
        { modFxMix, 0.3f },
    });
}

void heaviestPatch (QuarlowAudioProcessor& p)
{
    typicalPatch (p);
    apply (p, {
        { osc1Wave, 5.0f },
        { pdMorphAmount, 0.5f },
        { syncOsc1, 1.0f },
        { subMode, 1.0f },
        { noiseLevel, -30.0f },
        { noiseRouting, 0.5f },
        { filterModel, 3.0f },
        { phaseStereo, 0.5f },
        { oscDrift, 0.3f },
        { feedbackAmount, 0.4f },
        { mbdEnable, 1.0f },
        { mbdLowAmount, 6.0f },
        { mbdMidAmount, 12.0f },
        { mbdHighAmount, 6.0f },
        { modFxMode, 2.0f },
        { postEqEnable, 1.0f },
        { postEqTilt, 3.0f },
        { postEqNotchDepth, 0.5f },
        { lfo1Depth, 0.5f },
        { modSource (2), 5.0f },
        { modTargetDest (2, 1), 1.0f },
        { modTargetDepth (2, 1), 0.3f },
        { delayEnable, 1.0f },
        { reverbEnable, 1.0f },
        { crushEnable, 1.0f },
    });
}

// The typical bass with LFO 1 sweeping the chorus depth and the post equaliser's notch: both take
// new settings on every sample.
void modulatedEffectsPatch (QuarlowAudioProcessor& p)
{
    typicalPatch (p);
    apply (p, {
        { lfo1Rate, 6.0f },
        { lfo1Depth, 1.0f },
        { modFxMix, 0.5f },
        { postEqEnable, 1.0f },
        { postEqNotchDepth, 0.8f },
        { modSource (3), 5.0f },
        { modTargetDest (3, 1), 33.0f },
        { modTargetDepth (3, 1), 0.6f },
        { modSource (4), 5.0f },
        { modTargetDest (4, 1), 34.0f },
        { modTargetDepth (4, 1), 0.4f },
    });
}

void bassLineBenchmark (benchmark::State& state, void (*patch) (QuarlowAudioProcessor&))
{
    const int numBlocks = static_cast<int> (hostRate * (shortRun() ? 5.0 : 60.0)) / blockSize;
    std::vector<LineTimes> plays;

    for (auto _ : state)
    {
        plays = playSeveralTimes (
            [&]
            {
                QuarlowAudioProcessor processor;
                playingStyle (processor);
                patch (processor);
                processor.prepareToPlay (hostRate, blockSize);
                return playBassLine (processor, numBlocks);
            });
        state.SetIterationTime (joinPlays (plays).totalSeconds);
    }
    if (! playsAgree (plays))
    {
        state.SkipWithError ("the plays rendered different lines");
        return;
    }

    const auto all = joinPlays (plays);
    const auto least = leastPerBlock (plays);
    state.counters["realtime"] = all.realtime();
    state.counters["p999_us"] = 1.0e6 * all.quantile (0.999);
    state.counters["max_us"] = 1.0e6 * all.slowest();
    state.counters["least_realtime"] = least.realtime();
    state.counters["least_p999_us"] = 1.0e6 * least.quantile (0.999);
    state.counters["median_us"] = 1.0e6 * all.quantile (0.5);
    state.counters["least_median_us"] = 1.0e6 * least.quantile (0.5);
    state.counters["block_budget_us"] = 1.0e6 * blockSize / hostRate;
    state.counters["timer_us"] = 1.0e6 * all.timerSeconds;
    state.counters["peak_sum"] = all.checksum; // keeps the output alive; also a crude sanity figure
    printHeaviestBlocks ("bass line", least);
}
} // namespace

BENCHMARK_CAPTURE (bassLineBenchmark, init, initPatch)->Name ("BassLine/init")->Iterations (1)->UseManualTime()->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (bassLineBenchmark, typical, typicalPatch)->Name ("BassLine/typical")->Iterations (1)->UseManualTime()->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (bassLineBenchmark, heaviest, heaviestPatch)->Name ("BassLine/heaviest")->Iterations (1)->UseManualTime()->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (bassLineBenchmark, modulatedEffects, modulatedEffectsPatch)->Name ("BassLine/modulatedEffects")->Iterations (1)->UseManualTime()->Unit (benchmark::kMillisecond);
