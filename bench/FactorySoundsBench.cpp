#include "BassLinePlayer.h"
#include "processor/presets/FactoryPresetFiles.h"
#include "processor/presets/PresetCatalogue.h"

#include <benchmark/benchmark.h>
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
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
// Each sound's line, and the second case's, play five times from the same start; the "least_"
// figures are of each block's least time over the plays (leastPerBlock), near an idle core's.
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

// A sound's figures from its plays: as they came, and of each block's least time over them.
struct SoundFigures
{
    double realtime = 0.0, tailRatio = 0.0, medianBlock = 0.0;
    double leastRealtime = 0.0, leastTailRatio = 0.0;
};

double tailRatio (const LineTimes& times)
{
    const double medianBlock = times.quantile (0.5);
    return medianBlock > 0.0 ? times.quantile (0.999) / medianBlock : 0.0;
}

// A sound whose plays differ (a random arpeggio) keeps its plain figures as its least ones.
SoundFigures soundFigures (const std::vector<LineTimes>& plays)
{
    const auto all = joinPlays (plays);
    const auto least = playsAgree (plays) ? leastPerBlock (plays) : all;
    return { all.realtime(), tailRatio (all), all.quantile (0.5), least.realtime(), tailRatio (least) };
}

// The lowest (or highest) value of a figure and the index of the first sound that has it.
template <typename Member>
std::pair<double, std::size_t> extreme (const std::vector<SoundFigures>& figures, Member member, bool highest)
{
    const auto it = std::min_element (figures.begin(), figures.end(),
                                      [=] (const auto& a, const auto& b) { return highest ? a.*member > b.*member : a.*member < b.*member; });
    return it == figures.end() ? std::pair { 0.0, std::size_t {} } : std::pair { (*it).*member, (std::size_t) (it - figures.begin()) };
}

template <typename Member>
std::vector<double> each (const std::vector<SoundFigures>& figures, Member member)
{
    std::vector<double> values;
    for (const auto& f : figures)
        values.push_back (f.*member);
    return values;
}

void factorySoundsBenchmark (benchmark::State& state)
{
    const auto sounds = factorySounds();
    const int numBlocks = static_cast<int> (hostRate * (shortRun() ? 1.0 : 8.0)) / blockSize;
    std::vector<std::vector<LineTimes>> plays (sounds.size());

    for (auto _ : state)
    {
        double totalSeconds = 0.0;
        for (auto& soundPlays : plays)
            soundPlays.clear();
        // Round by round, so that one sound's plays lie apart in time, not in one busy stretch.
        for (int round = 0; round < numPlays(); ++round)
        {
            for (std::size_t sound = 0; sound < sounds.size(); ++sound)
            {
                QuarlowAudioProcessor processor;
                processor.setRateAndBufferSizeDetails (hostRate, blockSize);
                processor.prepareToPlay (hostRate, blockSize);
                processor.applyPresetXml (*sounds[sound].second, false);
                plays[sound].push_back (playBassLine (processor, numBlocks));
                totalSeconds += plays[sound].back().totalSeconds;
            }
        }
        state.SetIterationTime (totalSeconds);
    }

    std::vector<SoundFigures> figures;
    double timerSeconds = 0.0;
    float checksum = 0.0f;
    for (std::size_t sound = 0; sound < sounds.size(); ++sound)
    {
        figures.push_back (soundFigures (plays[sound]));
        checksum += plays[sound].front().checksum;
        for (const auto& play : plays[sound])
            timerSeconds = std::max (timerSeconds, play.timerSeconds);
    }
    const auto name = [&] (std::size_t sound) { return sound < sounds.size() ? sounds[sound].first.toStdString() : std::string(); };

    const auto [slowest, slowestSound] = extreme (figures, &SoundFigures::realtime, false);
    const auto [leastSlowest, leastSlowestSound] = extreme (figures, &SoundFigures::leastRealtime, false);
    const auto [worstTail, worstTailSound] = extreme (figures, &SoundFigures::tailRatio, true);
    const auto [leastWorstTail, leastWorstTailSound] = extreme (figures, &SoundFigures::leastTailRatio, true);

    state.counters["sounds"] = static_cast<double> (figures.size());
    state.counters["sounds_varying"] = static_cast<double> (std::count_if (plays.begin(), plays.end(), [] (const auto& p) { return ! playsAgree (p); }));
    state.counters["slowest_x"] = slowest;
    state.counters["median_x"] = median (each (figures, &SoundFigures::realtime));
    // A sound that is silent for much of the line (an offbeat pattern) has a small median block:
    // its ratio says more about its rests than about bursts of work.
    state.counters["worst_p999_over_median"] = worstTail;
    state.counters["median_p999_over_median"] = median (each (figures, &SoundFigures::tailRatio));
    // The same of each block's least time over the plays: near an idle core's figures.
    state.counters["least_slowest_x"] = leastSlowest;
    state.counters["least_median_x"] = median (each (figures, &SoundFigures::leastRealtime));
    state.counters["least_worst_p999_over_median"] = leastWorstTail;
    state.counters["least_median_p999_over_median"] = median (each (figures, &SoundFigures::leastTailRatio));
    // The same ratio for fixed arithmetic in blocks as long as the median sound's: the machine's.
    state.counters["machine_p999_over_median"] = machineTailRatio (median (each (figures, &SoundFigures::medianBlock)), numBlocks);
    state.counters["peak_sum"] = checksum;
    state.counters["timer_us"] = 1.0e6 * timerSeconds; // the largest of the lines' clock costs
    state.SetLabel ("slowest " + name (slowestSound) + " (least " + name (leastSlowestSound) + "), worst tail " + name (worstTailSound)
                    + " (least " + name (leastWorstTailSound) + ")");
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
    std::vector<LineTimes> plays;

    for (auto _ : state)
    {
        plays = playSeveralTimes (
            [&]
            {
                QuarlowAudioProcessor processor;
                processor.setRateAndBufferSizeDetails (hostRate, blockSize);
                processor.prepareToPlay (hostRate, blockSize);
                processor.applyPresetXml (*first, false);
                return playBassLine (processor, numBlocks,
                                     [&] (int block)
                                     {
                                         if (block > 0 && block % changeEvery == 0)
                                             processor.applyPresetXml ((block / changeEvery) % 2 == 1 ? *second : *first, false);
                                         if (block > 0 && block % resetEvery == 0)
                                             processor.reset();
                                     });
            });
        state.SetIterationTime (joinPlays (plays).totalSeconds);
    }
    if (! playsAgree (plays))
    {
        state.SkipWithError ("the plays rendered different lines");
        return;
    }

    const auto times = joinPlays (plays);
    const auto least = leastPerBlock (plays);
    const double medianBlock = times.quantile (0.5);
    state.counters["realtime"] = times.realtime();
    state.counters["median_us"] = 1.0e6 * medianBlock;
    state.counters["p999_us"] = 1.0e6 * times.quantile (0.999);
    state.counters["p999_over_median"] = tailRatio (times);
    state.counters["least_p999_over_median"] = tailRatio (least);
    state.counters["machine_p999_over_median"] = machineTailRatio (medianBlock, numBlocks);
    state.counters["max_us"] = 1.0e6 * times.slowest();
    state.counters["peak_sum"] = times.checksum;
    state.counters["timer_us"] = 1.0e6 * times.timerSeconds;
}
} // namespace

BENCHMARK (factorySoundsBenchmark)->Name ("FactorySounds/bassLine")->Iterations (1)->UseManualTime()->Unit (benchmark::kMillisecond);
BENCHMARK (presetChangeAndResetBenchmark)->Name ("FactorySounds/presetChangeAndReset")->Iterations (1)->UseManualTime()->Unit (benchmark::kMillisecond);
