#include "BassLinePlayer.h"
#include "processor/FactoryPresetFiles.h"
#include "processor/PresetCatalogue.h"

#include <benchmark/benchmark.h>
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <utility>
#include <vector>

// The scripted bass line through every factory sound as it loads (its own legato, glide and
// effects): the slowest and the median sound in times real time, and the worst ratio of a sound's
// 99.9th-percentile block to its median block.
//
// A second case plays the line while the host swaps between the two slowest flagship sounds every
// two seconds and resets every three: the 99.9th-percentile block over the median block shows
// whether a preset change or a reset costs a burst of work on the audio thread.
//
// Both also time fixed arithmetic in blocks of their median block's length
// ("machine_p999_over_median"): the tail the machine itself adds, near 1 on an idle core.
//
// QUARLOW_BENCH_SOUND=neuro_reese.xml plays only the factory sound of that file, for profiling one.
namespace
{
using namespace quarlow::bench;

std::vector<std::pair<juce::String, std::unique_ptr<juce::XmlElement>>> factorySounds()
{
    std::vector<std::pair<juce::String, std::unique_ptr<juce::XmlElement>>> sounds;
    const quarlow::presets::Catalogue catalogue;
    const char* only = std::getenv ("QUARLOW_BENCH_SOUND");
    for (const auto* entry : catalogue.getAllPresets())
    {
        if (only != nullptr && entry->xml != juce::String (only))
            continue;
        if (auto xml = quarlow::presets::loadFactoryPresetXml (entry->xml))
            sounds.emplace_back (entry->xml, std::move (xml));
    }
    return sounds;
}

void factorySoundsBenchmark (benchmark::State& state)
{
    const auto sounds = factorySounds();
    const int numBlocks = static_cast<int> (hostRate * (shortRun() ? 1.0 : 8.0)) / blockSize;

    std::vector<double> realtimes, tailRatios, medianBlocks;
    double worstTailRatio = 0.0, totalSeconds = 0.0, timerSeconds = 0.0;
    float checksum = 0.0f;
    juce::String slowestName, worstTailName;

    for (auto _ : state)
    {
        realtimes.clear();
        tailRatios.clear();
        medianBlocks.clear();
        totalSeconds = 0.0;
        checksum = 0.0f;
        for (const auto& [file, xml] : sounds)
        {
            QuarlowAudioProcessor processor;
            processor.setRateAndBufferSizeDetails (hostRate, blockSize);
            processor.prepareToPlay (hostRate, blockSize);
            processor.applyPresetXml (*xml, false);
            const auto times = playBassLine (processor, numBlocks);

            realtimes.push_back (times.realtime());
            totalSeconds += times.totalSeconds;
            timerSeconds = std::max (timerSeconds, times.timerSeconds);
            checksum += times.checksum;
            if (times.realtime() <= *std::min_element (realtimes.begin(), realtimes.end()))
                slowestName = file;
            const double medianBlock = times.quantile (0.5);
            const double tailRatio = times.quantile (0.999) / medianBlock;
            tailRatios.push_back (tailRatio);
            medianBlocks.push_back (medianBlock);
            if (tailRatio > worstTailRatio)
            {
                worstTailRatio = tailRatio;
                worstTailName = file;
            }
        }
        state.SetIterationTime (totalSeconds);
    }

    state.counters["sounds"] = static_cast<double> (realtimes.size());
    state.counters["slowest_x"] = realtimes.empty() ? 0.0 : *std::min_element (realtimes.begin(), realtimes.end());
    state.counters["median_x"] = median (realtimes);
    // A sound that is silent for much of the line (an offbeat pattern) has a small median block:
    // its ratio says more about its rests than about bursts of work.
    state.counters["worst_p999_over_median"] = worstTailRatio;
    state.counters["median_p999_over_median"] = median (tailRatios);
    // The same ratio for fixed arithmetic in blocks as long as the median sound's: the machine's.
    state.counters["machine_p999_over_median"] = machineTailRatio (median (medianBlocks), numBlocks);
    state.counters["peak_sum"] = checksum;
    state.counters["timer_us"] = 1.0e6 * timerSeconds; // the largest of the lines' clock costs
    state.SetLabel ("slowest " + slowestName.toStdString() + ", worst tail " + worstTailName.toStdString());
}

void presetChangeAndResetBenchmark (benchmark::State& state)
{
    const auto first = quarlow::presets::loadFactoryPresetXml ("neuro_reese.xml");
    const auto second = quarlow::presets::loadFactoryPresetXml ("iron_mid.xml");
    if (first == nullptr || second == nullptr)
    {
        state.SkipWithError ("factory sounds missing");
        return;
    }

    const int numBlocks = static_cast<int> (hostRate * (shortRun() ? 4.0 : 30.0)) / blockSize;
    const int changeEvery = static_cast<int> (hostRate * 2.0) / blockSize;
    const int resetEvery = static_cast<int> (hostRate * 3.0) / blockSize;
    LineTimes times;

    for (auto _ : state)
    {
        QuarlowAudioProcessor processor;
        processor.setRateAndBufferSizeDetails (hostRate, blockSize);
        processor.prepareToPlay (hostRate, blockSize);
        processor.applyPresetXml (*first, false);
        times = playBassLine (processor, numBlocks,
                              [&] (int block)
                              {
                                  if (block > 0 && block % changeEvery == 0)
                                      processor.applyPresetXml ((block / changeEvery) % 2 == 1 ? *second : *first, false);
                                  if (block > 0 && block % resetEvery == 0)
                                      processor.reset();
                              });
        state.SetIterationTime (times.totalSeconds);
    }

    const double medianBlock = times.quantile (0.5);
    state.counters["realtime"] = times.realtime();
    state.counters["median_us"] = 1.0e6 * medianBlock;
    state.counters["p999_us"] = 1.0e6 * times.quantile (0.999);
    state.counters["p999_over_median"] = medianBlock > 0.0 ? times.quantile (0.999) / medianBlock : 0.0;
    state.counters["machine_p999_over_median"] = machineTailRatio (medianBlock, numBlocks);
    state.counters["max_us"] = 1.0e6 * times.slowest();
    state.counters["peak_sum"] = times.checksum;
    state.counters["timer_us"] = 1.0e6 * times.timerSeconds;
}
} // namespace

BENCHMARK (factorySoundsBenchmark)->Name ("FactorySounds/bassLine")->Iterations (1)->UseManualTime()->Unit (benchmark::kMillisecond);
BENCHMARK (presetChangeAndResetBenchmark)->Name ("FactorySounds/presetChangeAndReset")->Iterations (1)->UseManualTime()->Unit (benchmark::kMillisecond);
