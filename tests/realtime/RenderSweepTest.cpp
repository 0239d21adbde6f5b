// Every factory preset rendered at every sample rate and block size a host may use, with MIDI,
// host automation and a moving transport on the audio thread while another thread keeps loading
// presets and states. The audio path must give finite, non-denormal output and allocate nothing.
// In the realtime-sanitizer build processBlock is marked non-blocking, so any allocation, lock or
// wait under it aborts the run with a report.
#include "RealtimeHarness.h"
#include "support/AllocationGuard.h"

#include "processor/presets/FactoryPresetFiles.h"

#include <gtest/gtest.h>

namespace quarlow::test
{
namespace
{
struct SweepPlan
{
    std::vector<juce::String> presets;
    std::vector<double> rates { 22050.0, 44100.0, 48000.0, 96000.0, 192000.0, 384000.0 };
    std::vector<int> blockSizes { 1, 17, 64, 512, 4096 };
    double secondsPerRun = 0.05;
};

// The bounded sweep spreads its presets over the whole catalogue; the full sweep takes them all.
SweepPlan planSweep()
{
    SweepPlan plan;
    const auto all = availableFactoryPresetFiles();
    const bool full = isFullSweep();
    const int wanted = environmentInt ("QUARLOW_SWEEP_PRESETS", full ? static_cast<int> (all.size()) : 6);
    plan.secondsPerRun = environmentInt ("QUARLOW_SWEEP_MS", full ? 500 : 40) / 1000.0;

    const auto count = static_cast<size_t> (juce::jlimit (0, static_cast<int> (all.size()), wanted));
    for (size_t i = 0; i < count; ++i)
        plan.presets.push_back (all[i * all.size() / count]);
    return plan;
}

struct RunTotals
{
    std::size_t allocations = 0;
    long long blocks = 0;
};

// Renders one preset at one block size for the run's length. Returns false after the first bad sample.
bool renderRun (QuarlowAudioProcessor& processor, ScriptedPlayHead& playHead, double sampleRate, int blockSize,
                int totalSamples, juce::int64 seed, RunTotals& totals, const juce::String& context)
{
    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    midi.ensureSize (1024);
    MidiScript script (seed);
    juce::Random rng (seed);

    for (int done = 0; done < totalSamples; done += blockSize)
    {
        script.fill (midi, blockSize);
        if (rng.nextInt (4) == 0)
            automateRandomParameters (processor, rng, 1 + rng.nextInt (3));
        playHead.advance (rng, blockSize, sampleRate, true);

        {
            const AllocationGuard guard;
            processor.processBlock (buffer, midi);
            totals.allocations += guard.allocations();
        }
        ++totals.blocks;

        if (const auto fault = findNonFiniteOrDenormal (buffer); fault.found())
        {
            ADD_FAILURE() << context << ": " << fault.describe() << " after " << done << " samples";
            return false;
        }
    }
    return true;
}
} // namespace

TEST (RenderSweep, FactoryPresetsStayFiniteAndAllocateNothingAtEveryRateAndBlockSize)
{
    const auto plan = planSweep();
    ASSERT_FALSE (plan.presets.empty()) << "the catalogue offers no factory preset";

    RunTotals totals;
    int loads = 0;
    for (const double rate : plan.rates)
    {
        QuarlowAudioProcessor processor;
        ScriptedPlayHead playHead;
        playHead.info.setBpm (120.0);
        playHead.info.setPpqPosition (0.0);
        processor.setPlayHead (&playHead);
        processor.setRateAndBufferSizeDetails (rate, plan.blockSizes.back());
        processor.prepareToPlay (rate, plan.blockSizes.back());

        auto states = captureStates (processor, plan.presets);
        BackgroundLoader loader (processor, plan.presets, std::move (states));

        const int runSamples = static_cast<int> (rate * plan.secondsPerRun);
        juce::int64 seed = static_cast<juce::int64> (rate);
        bool ok = true;
        for (const auto& file : plan.presets)
        {
            const auto xml = presets::loadFactoryPresetXml (file);
            ASSERT_NE (xml, nullptr) << file;
            for (const int blockSize : plan.blockSizes)
            {
                loader.loadExclusively (*xml);
                const auto context = file + " at " + juce::String (rate) + " Hz, block " + juce::String (blockSize);
                ok = renderRun (processor, playHead, rate, blockSize, std::max (runSamples, blockSize), ++seed, totals, context);
                if (! ok)
                    break;
            }
            if (! ok)
                break;
        }
        loader.stop();
        loads += loader.loadsDone();
        processor.setPlayHead (nullptr);
        if (! ok)
            break;
    }

    EXPECT_EQ (totals.allocations, 0u) << "allocations on the audio thread over " << totals.blocks << " blocks";
    EXPECT_GT (loads, 0) << "the loads on the other thread never ran during the sweep";
    std::cout << "[ sweep    ] " << plan.presets.size() << " presets, " << totals.blocks << " blocks, "
              << loads << " loads on the other thread\n";
}
} // namespace quarlow::test
