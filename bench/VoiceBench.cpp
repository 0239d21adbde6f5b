#include "BassLinePlayer.h"

#include <benchmark/benchmark.h>

// The whole audio callback (QuarlowAudioProcessor::processBlock) at 48 kHz, block 256, playing
// 60 s of the scripted bass line (BassLinePlayer.h) for three patches: the init sound, a typical
// bass and the heaviest (every stage on).
//
// Each case plays the line five times from the same start. Counters: "realtime" is audio seconds
// over the thread's CPU seconds, "p999_us" the 99.9th-percentile block time and "max_us" the
// slowest block, all in thread CPU time over every play. "least_realtime" and "least_p999_us" are
// the same of each block's least time over the plays (leastPerBlock): near an idle core's figures.
//
// QUARLOW_BENCH_SHORT=1 renders 5 s instead, for instruction counts:
//   QUARLOW_BENCH_SHORT=1 valgrind --tool=callgrind --toggle-collect='QuarlowAudioProcessor::processBlock*'
//       quarlow_bench --benchmark_filter=BassLine/typical
// then divide the instructions by 240 000 host samples.
namespace
{
using namespace quarlow::bench;

// The playing style of the line, not part of any patch: overlapping notes slide.
void playingStyle (QuarlowAudioProcessor& p)
{
    setParameter (p, "legato", 1.0f);
    setParameter (p, "glideTime", 0.06f);
}

void initPatch (QuarlowAudioProcessor&) {}

void typicalPatch (QuarlowAudioProcessor& p)
{
    setParameter (p, "osc1DcwDepth", 0.7f);
    setParameter (p, "osc2Wave", 1.0f);
    setParameter (p, "osc2Level", -6.0f);
    setParameter (p, "osc2Detune", 7.0f);
    setParameter (p, "subLevel", -10.0f);
    setParameter (p, "filterCutoff", 300.0f);
    setParameter (p, "filterReso", 0.35f);
    setParameter (p, "filterEnvAmount", 30.0f);
    setParameter (p, "filterDecay", 0.25f);
    setParameter (p, "filterSustain", 0.2f);
    setParameter (p, "drive", 8.0f);
    setParameter (p, "driveAutoMakeup", 1.0f);
    setParameter (p, "character", 0.35f);
    setParameter (p, "modFxEnable", 1.0f);
    setParameter (p, "modFxMix", 0.3f);
}

void heaviestPatch (QuarlowAudioProcessor& p)
{
    typicalPatch (p);
    setParameter (p, "osc1Wave", 5.0f);
    setParameter (p, "pdMorphAmount", 0.5f);
    setParameter (p, "syncOsc1", 1.0f);
    setParameter (p, "subMode", 1.0f);
    setParameter (p, "noiseLevel", -30.0f);
    setParameter (p, "noiseRouting", 0.5f);
    setParameter (p, "filterModel", 3.0f);
    setParameter (p, "phaseStereo", 0.5f);
    setParameter (p, "oscDrift", 0.3f);
    setParameter (p, "feedbackAmount", 0.4f);
    setParameter (p, "mbdEnable", 1.0f);
    setParameter (p, "mbdLowAmount", 6.0f);
    setParameter (p, "mbdMidAmount", 12.0f);
    setParameter (p, "mbdHighAmount", 6.0f);
    setParameter (p, "modFxMode", 2.0f);
    setParameter (p, "postEqEnable", 1.0f);
    setParameter (p, "postEqTilt", 3.0f);
    setParameter (p, "postEqNotchDepth", 0.5f);
    setParameter (p, "lfo1Depth", 0.5f);
    setParameter (p, "mod2Source", 5.0f);
    setParameter (p, "mod2Target1Dest", 1.0f);
    setParameter (p, "mod2Target1Depth", 0.3f);
    setParameter (p, "delayEnable", 1.0f);
    setParameter (p, "reverbEnable", 1.0f);
    setParameter (p, "crushEnable", 1.0f);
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
    state.counters["block_budget_us"] = 1.0e6 * blockSize / hostRate;
    state.counters["timer_us"] = 1.0e6 * all.timerSeconds;
    state.counters["peak_sum"] = all.checksum; // keeps the output alive; also a crude sanity figure
}
} // namespace

BENCHMARK_CAPTURE (bassLineBenchmark, init, initPatch)->Name ("BassLine/init")->Iterations (1)->UseManualTime()->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (bassLineBenchmark, typical, typicalPatch)->Name ("BassLine/typical")->Iterations (1)->UseManualTime()->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (bassLineBenchmark, heaviest, heaviestPatch)->Name ("BassLine/heaviest")->Iterations (1)->UseManualTime()->Unit (benchmark::kMillisecond);
