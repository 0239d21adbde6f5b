// The audio-thread side of the engine allocates nothing, and what it publishes for the editor
// can be read from another thread while it renders.
#include "VoiceTestRig.h"
#include "support/AllocationGuard.h"

#include <gtest/gtest.h>
#include <atomic>
#include <random>
#include <thread>

using namespace quarlow::test;

// 10 000 blocks of varied patches, notes and controllers: the engine's audio calls never
// touch the heap. Parameters are changed between blocks, outside the guard, as a host would.
TEST (VoiceRealtime, RenderingAllocatesNothing)
{
    VoiceRig rig (48000.0, 128);
    std::mt19937 random (99);
    std::uniform_real_distribution<float> unit (0.0f, 1.0f);
    const auto& parameters = rig.processor.getRangedParameters();
    juce::AudioBuffer<float> buffer (2, 128);
    auto& engine = rig.engine();

    std::size_t allocations = 0;
    for (int block = 0; block < 10000; ++block)
    {
        if (block % 50 == 0)
            for (int i = 0; i < 40; ++i)
                if (auto* p = parameters[(size_t) (random() % parameters.size())])
                    p->setValueNotifyingHost (unit (random));
        const int note = 30 + static_cast<int> (random() % 40);
        const float r = unit (random);
        buffer.clear();

        juce::ScopedNoDenormals noDenormals;
        AllocationGuard guard;
        engine.setHostBpm (120.0f);
        if (r < 0.05f)
            engine.noteOn (note, 0.8f, r < 0.02f);
        else if (r < 0.07f)
            engine.noteOff();
        engine.renderVoice (buffer, 0, 64);
        engine.setPitchWheel (static_cast<int> (random() % 16384));
        engine.setModWheel (r);
        engine.setChannelPressure (r);
        engine.renderVoice (buffer, 64, 64);
        engine.processMasterEffects (buffer, 48000.0);
        allocations += guard.allocations();
    }
    EXPECT_EQ (allocations, 0u);
}

// The editor's reads (live values, meter, scope) run on another thread throughout.
TEST (VoiceRealtime, EditorReadsWhileTheVoiceRenders)
{
    VoiceRig rig (48000.0, 256);
    rig.set ("lfo1Depth", 1.0f);
    rig.set ("lfo1Rate", 10.0f);
    rig.route (2, quarlow::dsp::sourceLfo1, quarlow::dsp::destCutoff, 0.5f);
    rig.engine().noteOn (45, 1.0f, false);

    std::atomic<bool> done { false };
    std::atomic<long> badValues { 0 }, scopeSamples { 0 };
    std::thread editor ([&] {
        std::vector<float> scope (4096);
        const auto* live = rig.engine().getLiveModulationValues();
        while (! done.load())
        {
            for (int i = 0; i < quarlow::dsp::LiveModulationValues::numValues; ++i)
                if (! std::isfinite (live->get (i)) || std::abs (live->get (i)) > 1.0f)
                    ++badValues;
            if (! std::isfinite (rig.engine().getOutputLevelDb()))
                ++badValues;
            scopeSamples += rig.engine().readScope (scope.data(), 4096);
        }
    });

    juce::AudioBuffer<float> buffer (2, 256);
    for (int block = 0; block < 2000; ++block)
    {
        buffer.clear();
        rig.engine().renderVoice (buffer, 0, 256);
        rig.engine().processMasterEffects (buffer, 48000.0);
    }
    done = true;
    editor.join();

    EXPECT_EQ (badValues.load(), 0);
    EXPECT_GT (scopeSamples.load(), 0);
    EXPECT_GT (rig.engine().getOutputLevelDb(), -20.0f);
    const float lfoLive = rig.engine().getLiveModulationValues()->get (quarlow::dsp::sourceLfo1);
    EXPECT_LE (std::abs (lfoLive), 1.0f);
}
