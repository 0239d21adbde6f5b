// The host's tempo reaches the editor only through what each block publishes: the audio thread
// renders with a changing host tempo (sometimes none, sometimes an unusable one) while the message
// thread keeps reading it. Under the thread sanitizer this finds a race on the way across.
#include "RealtimeHarness.h"

#include "ui/Header.h"

#include <gtest/gtest.h>
#include <cmath>
#include <limits>

namespace quarlow::test
{
namespace
{
const double headerTempi[] = { 90.0, 128.0, noTempo, 174.5, -5.0, 0.0, std::numeric_limits<double>::infinity() };
// Ends on a block with a usable tempo, which the header then shows.
constexpr size_t headerBlockCount = 4005;


void setTempo (ScriptedPlayHead& head, double bpm)
{
    head.info = {};
    if (! std::isnan (bpm))
        head.info.setBpm (bpm);
}

TEST (HostTempo, PublishedPerBlockAndReadWhileRendering)
{
    QuarlowAudioProcessor processor;
    ScriptedPlayHead playHead;
    processor.setPlayHead (&playHead);
    processor.prepareToPlay (48000.0, 128);

    // Each tempo alone first: what a block publishes is that block's tempo.
    juce::AudioBuffer<float> buffer (2, 128);
    juce::MidiBuffer midi;
    for (const double tempo : headerTempi)
    {
        setTempo (playHead, tempo);
        processor.processBlock (buffer, midi);
        EXPECT_EQ (processor.hostTempoBpm.load(), publishedTempo (tempo)) << tempo;
    }
    processor.setPlayHead (nullptr);
    processor.processBlock (buffer, midi);
    EXPECT_EQ (processor.hostTempoBpm.load(), 0.0);
    processor.setPlayHead (&playHead);

    // Then the audio thread changes it every block while this thread reads it, directly and through
    // the header's synced tempo readout.
    if (auto* sync = processor.apvts.getParameter ("lfo1Sync"))
        sync->setValueNotifyingHost (1.0f);
    ui::Header header (processor);
    std::atomic<bool> done { false };
    std::atomic<int> blocks { 0 };
    std::thread audio ([&]
    {
        juce::AudioBuffer<float> b (2, 64);
        juce::MidiBuffer m;
        for (size_t i = 0; i < headerBlockCount; ++i)
        {
            setTempo (playHead, headerTempi[i % std::size (headerTempi)]);
            processor.processBlock (b, m);
            blocks.fetch_add (1);
        }
        done = true;
    });

    int reads = 0, unexpected = 0;
    while (! done.load() || reads == 0)
    {
        const double seen = processor.hostTempoBpm.load();
        bool known = false;
        for (const double tempo : headerTempi)
            known = known || seen == publishedTempo (tempo);
        unexpected += known ? 0 : 1;
        header.refreshBpm();
        ++reads;
        std::this_thread::yield();
    }
    audio.join();
    processor.setPlayHead (nullptr);

    EXPECT_EQ (unexpected, 0);
    EXPECT_EQ (blocks.load(), (int) headerBlockCount);
    EXPECT_EQ (processor.hostTempoBpm.load(), publishedTempo (headerTempi[(headerBlockCount - 1) % std::size (headerTempi)]));
    header.refreshBpm();
    EXPECT_EQ (header.getBpmChip().paintSpec().valueText, ui::Header::formatTempo (publishedTempo (headerTempi[(headerBlockCount - 1) % std::size (headerTempi)])));
}
} // namespace
} // namespace quarlow::test
