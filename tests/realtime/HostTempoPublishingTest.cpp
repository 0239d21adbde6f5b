// The host's tempo crosses from the audio thread to the editor only through the processor's
// published value. This form needs no editor, so the thread sanitizer's headless build runs it: the
// audio thread renders with a changing host tempo (sometimes none, sometimes an unusable one) while
// another thread reads what each block published.
#include "RealtimeHarness.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <limits>
#include <thread>

namespace quarlow::test
{
namespace
{
const double publishingTempi[] = { 90.0, 128.0, noTempo, 174.5, -5.0, 0.0, std::numeric_limits<double>::infinity(), 61.25 };
constexpr size_t publishingBlockCount = 3001;


bool isPublishedValue (double seen)
{
    for (const double tempo : publishingTempi)
        if (seen == publishedTempo (tempo))
            return true;
    return false;
}

TEST (HostTempoPublishing, ReadOnAnotherThreadWhileBlocksRender)
{
    QuarlowAudioProcessor processor;
    ScriptedPlayHead playHead;
    processor.setPlayHead (&playHead);
    processor.prepareToPlay (48000.0, 64);
    // A synced LFO makes the engine itself use the host's tempo in the same blocks.
    if (auto* sync = processor.apvts.getParameter ("lfo1Sync"))
        sync->setValueNotifyingHost (1.0f);

    std::atomic<bool> done { false };
    std::thread audio ([&]
    {
        juce::AudioBuffer<float> buffer (2, 64);
        juce::MidiBuffer midi;
        for (size_t i = 0; i < publishingBlockCount; ++i)
        {
            playHead.info = {};
            if (const double tempo = publishingTempi[i % std::size (publishingTempi)]; ! std::isnan (tempo))
                playHead.info.setBpm (tempo);
            processor.processBlock (buffer, midi);
        }
        done = true;
    });

    int reads = 0, unexpected = 0;
    std::thread reader ([&]
    {
        while (! done.load() || reads == 0)
        {
            unexpected += isPublishedValue (processor.hostTempoBpm.load()) ? 0 : 1;
            ++reads;
            std::this_thread::yield();
        }
    });
    audio.join();
    reader.join();
    processor.setPlayHead (nullptr);

    EXPECT_GT (reads, 0);
    EXPECT_EQ (unexpected, 0);
    EXPECT_EQ (processor.hostTempoBpm.load(), publishedTempo (publishingTempi[(publishingBlockCount - 1) % std::size (publishingTempi)]));
}
} // namespace
} // namespace quarlow::test
