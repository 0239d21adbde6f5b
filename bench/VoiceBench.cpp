#include "processor/QuarlowAudioProcessor.h"

#include <benchmark/benchmark.h>
#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <vector>

// The whole audio callback (QuarlowAudioProcessor::processBlock) at 48 kHz, block 256, playing
// 60 s of a scripted bass line from MIDI (notes, legato notes that glide, rests) for three
// patches: the init sound, a typical bass and the heaviest (every stage on).
//
// Counters: "realtime" is audio seconds over the thread's CPU seconds, "p999_us" the
// 99.9th-percentile block time and "max_us" the slowest block, both in thread CPU time.
//
// QUARLOW_BENCH_SHORT=1 renders 5 s instead, for instruction counts:
//   QUARLOW_BENCH_SHORT=1 valgrind --tool=callgrind --toggle-collect='QuarlowAudioProcessor::processBlock*'
//       quarlow_bench --benchmark_filter=BassLine/typical
// then divide the instructions by 240 000 host samples.
namespace
{
constexpr double hostRate = 48000.0;
constexpr int blockSize = 256;

void setParameter (QuarlowAudioProcessor& p, const char* id, float value)
{
    if (auto* parameter = p.apvts.getParameter (id))
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}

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

// Two bars of sixteenths at 120 BPM. A tied step holds its note past the next note-on, so the
// next note arrives legato and glides; -1 is a rest.
struct Step
{
    int note;
    bool tied;
    int velocity;
};
constexpr Step bassLine[] = { { 33, false, 110 }, { 33, false, 80 },  { 45, true, 100 },  { 43, false, 90 },
                              { -1, false, 0 },   { 36, false, 110 }, { 36, true, 80 },   { 43, false, 100 },
                              { 31, false, 110 }, { -1, false, 0 },   { 33, false, 90 },  { 40, true, 100 },
                              { 38, true, 80 },   { 36, false, 90 },  { -1, false, 0 },   { 28, false, 120 },
                              { 28, true, 90 },   { 40, false, 100 }, { 33, false, 110 }, { 45, true, 80 },
                              { 57, true, 100 },  { 45, false, 90 },  { -1, false, 0 },   { 33, false, 110 },
                              { 35, false, 80 },  { 36, true, 100 },  { 38, true, 90 },   { 40, false, 110 },
                              { -1, false, 0 },   { 31, false, 90 },  { 43, true, 100 },  { 31, false, 120 } };

struct Event
{
    int sample;
    int note;
    int velocity; // 0: note-off
};

std::vector<Event> scriptBassLine (int totalSamples)
{
    constexpr int samplesPerStep = static_cast<int> (hostRate * 0.125);
    constexpr int numSteps = static_cast<int> (std::size (bassLine));
    std::vector<Event> events;
    for (int start = 0, i = 0; start < totalSamples; start += samplesPerStep, ++i)
    {
        const auto& step = bassLine[i % numSteps];
        if (step.note < 0)
            continue;
        // A plain note is released after three quarters of its step, a tied one just after the
        // next note has started.
        const int end = step.tied ? start + samplesPerStep + 64 : start + samplesPerStep * 3 / 4;
        events.push_back ({ start, step.note, step.velocity });
        events.push_back ({ end, step.note, 0 });
    }
    std::stable_sort (events.begin(), events.end(), [] (const Event& a, const Event& b) { return a.sample < b.sample; });
    return events;
}

double threadSeconds() noexcept
{
    timespec t {};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double> (t.tv_sec) + 1.0e-9 * static_cast<double> (t.tv_nsec);
}

bool shortRun()
{
    const char* value = std::getenv ("QUARLOW_BENCH_SHORT");
    return value != nullptr && *value != '\0' && *value != '0';
}

void bassLineBenchmark (benchmark::State& state, void (*patch) (QuarlowAudioProcessor&))
{
    const int totalSamples = static_cast<int> (hostRate * (shortRun() ? 5.0 : 60.0));
    const int numBlocks = totalSamples / blockSize;
    const auto events = scriptBassLine (totalSamples);

    std::vector<double> blockSeconds (static_cast<std::size_t> (numBlocks));
    double totalSeconds = 0.0;
    float checksum = 0.0f;

    for (auto _ : state)
    {
        QuarlowAudioProcessor processor;
        playingStyle (processor);
        patch (processor);
        processor.prepareToPlay (hostRate, blockSize);

        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;
        midi.ensureSize (256);
        std::size_t nextEvent = 0;
        totalSeconds = 0.0;

        for (int block = 0; block < numBlocks; ++block)
        {
            const int blockStart = block * blockSize;
            midi.clear();
            for (; nextEvent < events.size() && events[nextEvent].sample < blockStart + blockSize; ++nextEvent)
            {
                const auto& e = events[nextEvent];
                const auto message = e.velocity > 0 ? juce::MidiMessage::noteOn (1, e.note, static_cast<juce::uint8> (e.velocity))
                                                    : juce::MidiMessage::noteOff (1, e.note);
                midi.addEvent (message, e.sample - blockStart);
            }

            const double before = threadSeconds();
            processor.processBlock (buffer, midi);
            const double elapsed = threadSeconds() - before;

            blockSeconds[(std::size_t) block] = elapsed;
            totalSeconds += elapsed;
            checksum += buffer.getMagnitude (0, blockSize);
            benchmark::DoNotOptimize (buffer.getReadPointer (0)[0]);
        }

        state.SetIterationTime (totalSeconds);
    }

    auto sorted = blockSeconds;
    const auto rank = static_cast<std::size_t> (0.999 * static_cast<double> (numBlocks - 1));
    std::nth_element (sorted.begin(), sorted.begin() + (std::ptrdiff_t) rank, sorted.end());
    const double p999 = sorted[rank];
    const double slowest = *std::max_element (blockSeconds.begin(), blockSeconds.end());
    const double audioSeconds = static_cast<double> (numBlocks * blockSize) / hostRate;

    state.counters["realtime"] = audioSeconds / totalSeconds;
    state.counters["p999_us"] = 1.0e6 * p999;
    state.counters["max_us"] = 1.0e6 * slowest;
    state.counters["block_budget_us"] = 1.0e6 * blockSize / hostRate;
    state.counters["peak_sum"] = checksum; // keeps the output alive; also a crude sanity figure
}
} // namespace

BENCHMARK_CAPTURE (bassLineBenchmark, init, initPatch)->Name ("BassLine/init")->Iterations (1)->UseManualTime()->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (bassLineBenchmark, typical, typicalPatch)->Name ("BassLine/typical")->Iterations (1)->UseManualTime()->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (bassLineBenchmark, heaviest, heaviestPatch)->Name ("BassLine/heaviest")->Iterations (1)->UseManualTime()->Unit (benchmark::kMillisecond);
