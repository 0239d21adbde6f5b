// A factory sound plays the same samples in every processor and again after everything that
// starts the performance afresh (a host's reset, a new preparation, a change of perform mode):
// two instances in one session agree, and a bounce repeats.
#include "BassLineRender.h"
#include "processor/presets/FactoryPresetFiles.h"
#include "processor/presets/PresetCatalogue.h"
#include "processor/QuarlowAudioProcessor.h"
#include "support/ReleaseBuild.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <vector>

namespace factory_sound_repeat
{
using quarlow::bench::Event;
using quarlow::bench::hostRate;
using quarlow::bench::scriptBassLine;
constexpr int blockSize = quarlow::bench::blockSize;

// Every sound is rendered twice below; the checking builds take the random arpeggio alone, the
// sound that depends on the arpeggiator's draws.
constexpr bool everySound = quarlow::test::releaseBuild;

constexpr const char* randomArpeggio = "arp_random_glass.xml";

// Plays the first seconds of the bass line into a processor, a block at a time as a host does,
// every key released within them, then a quarter of their length of release. Keeps the samples
// (left and right interleaved) and the note the performance layer sounds at the end of each block.
class BassLinePlayer
{
public:
    BassLinePlayer (QuarlowAudioProcessor& p, double lineSeconds)
        : processor (p),
          lineSamples (static_cast<int> (hostRate * lineSeconds)),
          totalSamples (lineSamples + lineSamples / 4),
          events (scriptBassLine (lineSamples))
    {
        for (auto& e : events)
            e.sample = std::min (e.sample, lineSamples - 1);
        samples.reserve ((std::size_t) (2 * totalSamples));
    }

    bool done() const { return position >= totalSamples; }

    void playBlock()
    {
        const int n = std::min (blockSize, totalSamples - position);
        juce::MidiBuffer midi;
        quarlow::bench::addEventsOfBlock (midi, events, next, position, n);
        buffer.setSize (2, n, false, false, true);
        processor.processBlock (buffer, midi);
        quarlow::test::appendInterleaved (samples, buffer, n);
        performedNotes.push_back (processor.getCurrentPerformNote());
        position += n;
    }

    void playAll()
    {
        while (! done())
            playBlock();
    }

    std::vector<float> samples;
    std::vector<int> performedNotes;

private:
    QuarlowAudioProcessor& processor;
    int lineSamples, totalSamples;
    std::vector<Event> events;
    juce::AudioBuffer<float> buffer { 2, blockSize };
    std::size_t next = 0;
    int position = 0;
};

// As a host opens a session: the sound first, then the preparation, so that the first block
// starts from the sound at rest (a load into a running processor glides its smoothed settings
// from the sound before).
void loadAndPrepare (QuarlowAudioProcessor& processor, const juce::String& file)
{
    const auto xml = quarlow::presets::loadFactoryPresetXml (file);
    EXPECT_NE (xml, nullptr) << file;
    if (xml != nullptr)
        processor.applyPresetXml (*xml, false);
    quarlow::test::prepareForBassLine (processor);
}

// Long enough for the random arpeggio to play a dozen notes over its three octaves.
BassLinePlayer playLine (QuarlowAudioProcessor& processor)
{
    BassLinePlayer player (processor, 1.5);
    player.playAll();
    return player;
}

// Every sample equal (both zeros alike: a skipped multiply by zero may flip the sign of silence).
bool sameSamples (const std::vector<float>& a, const std::vector<float>& b)
{
    return std::equal (a.begin(), a.end(), b.begin(), b.end());
}

TEST (FactorySoundRepeats, TwoProcessorsPlayingAtOnceRenderTheSameSamples)
{
    // Made once: preparing them again for each sound starts both afresh.
    QuarlowAudioProcessor one, other;
    const quarlow::presets::Catalogue catalogue;
    int compared = 0;
    for (const auto* entry : catalogue.getAllPresets())
    {
        if (! everySound && entry->xml != randomArpeggio)
            continue;
        loadAndPrepare (one, entry->xml);
        loadAndPrepare (other, entry->xml);
        // Half a second: four notes, or four steps of a pattern, and their release.
        BassLinePlayer first (one, 0.5), second (other, 0.5);
        while (! first.done())
        {
            first.playBlock();
            second.playBlock();
        }
        EXPECT_TRUE (sameSamples (first.samples, second.samples)) << entry->xml;
        ++compared;
    }
    EXPECT_EQ (compared, everySound ? 128 : 1);
}

TEST (FactorySoundRepeats, TheRandomArpeggioRepeatsFromEveryReset)
{
    QuarlowAudioProcessor processor;
    loadAndPrepare (processor, randomArpeggio);
    const auto reference = playLine (processor);
    ASSERT_GT (*std::max_element (reference.performedNotes.begin(), reference.performedNotes.end()), 0);

    struct Row
    {
        const char* name;
        void (*reset) (QuarlowAudioProcessor&);
    };
    const Row rows[] = {
        { "host reset", [] (QuarlowAudioProcessor& p) { p.reset(); } },
        { "prepared again", [] (QuarlowAudioProcessor& p) { p.prepareToPlay (hostRate, blockSize); } },
    };
    for (const auto& row : rows)
    {
        row.reset (processor);
        const auto again = playLine (processor);
        EXPECT_EQ (again.performedNotes, reference.performedNotes) << row.name;
        EXPECT_TRUE (sameSamples (again.samples, reference.samples)) << row.name;
    }

    // A mode change leaves the voice and the effect tails be, so the notes repeat, not the samples.
    auto* mode = processor.apvts.getParameter ("performMode");
    ASSERT_NE (mode, nullptr);
    const float arp = mode->getValue();
    for (const char* other : { "off", "sequencer" })
    {
        mode->setValueNotifyingHost (mode->getValueForText (other));
        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer none;
        processor.processBlock (buffer, none);
        mode->setValueNotifyingHost (arp);
        EXPECT_EQ (playLine (processor).performedNotes, reference.performedNotes) << "after " << other;
    }
}
} // namespace factory_sound_repeat
