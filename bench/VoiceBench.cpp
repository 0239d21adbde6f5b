#include "BassLinePlayer.h"
#include "parameters/ParameterTable.h"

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
    setParameter (p, quarlow::params::legato.id, 1.0f);
    setParameter (p, quarlow::params::glideTime.id, 0.06f);
}

void initPatch (QuarlowAudioProcessor&) {}

void typicalPatch (QuarlowAudioProcessor& p)
{
    setParameter (p, quarlow::params::osc1DcwDepth.id, 0.7f);
    setParameter (p, quarlow::params::osc2Wave.id, 1.0f);
    setParameter (p, quarlow::params::osc2Level.id, -6.0f);
    setParameter (p, quarlow::params::osc2Detune.id, 7.0f);
    setParameter (p, quarlow::params::subLevel.id, -10.0f);
    setParameter (p, quarlow::params::filterCutoff.id, 300.0f);
    setParameter (p, quarlow::params::filterReso.id, 0.35f);
    setParameter (p, quarlow::params::filterEnvAmount.id, 30.0f);
    setParameter (p, quarlow::params::filterDecay.id, 0.25f);
    setParameter (p, quarlow::params::filterSustain.id, 0.2f);
    setParameter (p, quarlow::params::drive.id, 8.0f);
    setParameter (p, quarlow::params::driveAutoMakeup.id, 1.0f);
    setParameter (p, quarlow::params::character.id, 0.35f);
    setParameter (p, quarlow::params::modFxEnable.id, 1.0f);
    setParameter (p, quarlow::params::modFxMix.id, 0.3f);
}

void heaviestPatch (QuarlowAudioProcessor& p)
{
    typicalPatch (p);
    setParameter (p, quarlow::params::osc1Wave.id, 5.0f);
    setParameter (p, quarlow::params::pdMorphAmount.id, 0.5f);
    setParameter (p, quarlow::params::syncOsc1.id, 1.0f);
    setParameter (p, quarlow::params::subMode.id, 1.0f);
    setParameter (p, quarlow::params::noiseLevel.id, -30.0f);
    setParameter (p, quarlow::params::noiseRouting.id, 0.5f);
    setParameter (p, quarlow::params::filterModel.id, 3.0f);
    setParameter (p, quarlow::params::phaseStereo.id, 0.5f);
    setParameter (p, quarlow::params::oscDrift.id, 0.3f);
    setParameter (p, quarlow::params::feedbackAmount.id, 0.4f);
    setParameter (p, quarlow::params::mbdEnable.id, 1.0f);
    setParameter (p, quarlow::params::mbdLowAmount.id, 6.0f);
    setParameter (p, quarlow::params::mbdMidAmount.id, 12.0f);
    setParameter (p, quarlow::params::mbdHighAmount.id, 6.0f);
    setParameter (p, quarlow::params::modFxMode.id, 2.0f);
    setParameter (p, quarlow::params::postEqEnable.id, 1.0f);
    setParameter (p, quarlow::params::postEqTilt.id, 3.0f);
    setParameter (p, quarlow::params::postEqNotchDepth.id, 0.5f);
    setParameter (p, quarlow::params::lfo1Depth.id, 0.5f);
    setParameter (p, quarlow::params::modSource (2).id, 5.0f);
    setParameter (p, quarlow::params::modTargetDest (2, 1).id, 1.0f);
    setParameter (p, quarlow::params::modTargetDepth (2, 1).id, 0.3f);
    setParameter (p, quarlow::params::delayEnable.id, 1.0f);
    setParameter (p, quarlow::params::reverbEnable.id, 1.0f);
    setParameter (p, quarlow::params::crushEnable.id, 1.0f);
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
