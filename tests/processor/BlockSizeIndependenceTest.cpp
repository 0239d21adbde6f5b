// How the host cuts its blocks must not change the sound: every factory sound, and sounds whose
// modulation or gliding settings move on every sample what the voice takes in once per stretch
// (the modulation effect, the post equaliser, the character stages, the envelopes' times), give
// the same samples at every block size, from one sample to more than the voice's largest chunk.
#include "BassLineRender.h"
#include "dsp/modulation/ModMatrixTypes.h"
#include "processor/presets/FactoryPresetFiles.h"
#include "processor/presets/PresetCatalogue.h"
#include "processor/QuarlowAudioProcessor.h"
#include "support/ReleaseBuild.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace
{
using namespace quarlow::dsp;

// The checking builds take a few cases.
constexpr bool fullSweep = quarlow::test::releaseBuild;

constexpr double rate = 48000.0;
constexpr int blockSizes[] = { 1, 16, 64, 333, 512, 4096 };
constexpr double lineSeconds = 1.0;    // eight steps of the bass line: notes, a rest, glides
constexpr double releaseSeconds = 0.5; // the last note's release and the effects' tails

void set (QuarlowAudioProcessor& processor, const juce::String& id, float plainValue)
{
    auto* parameter = processor.apvts.getParameter (id);
    ASSERT_NE (parameter, nullptr) << id;
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (plainValue));
}

// Slot n (1..8), first target.
void route (QuarlowAudioProcessor& processor, int slot, int source, int destination, float depth)
{
    const auto n = juce::String (slot);
    set (processor, "mod" + n + "Source", static_cast<float> (source));
    set (processor, "mod" + n + "Target1Dest", static_cast<float> (destination));
    set (processor, "mod" + n + "Target1Depth", depth);
}

using SoundSetup = std::function<void (QuarlowAudioProcessor&)>;

// The start of the bass line and a release, through a fresh processor prepared for blockSize,
// left and right interleaved. before: what makes the sound, before preparing; change: settings
// that glide from changeAt on, during a note, where the host's block ends whatever its size.
constexpr int changeAt = 14000;

std::vector<float> renderLine (int blockSize, double sampleRate, const SoundSetup& before, const SoundSetup& change)
{
    QuarlowAudioProcessor processor;
    processor.setRateAndBufferSizeDetails (sampleRate, blockSize);
    before (processor);
    processor.prepareToPlay (sampleRate, blockSize);

    const int lineSamples = static_cast<int> (sampleRate * lineSeconds);
    const int total = lineSamples + static_cast<int> (sampleRate * releaseSeconds);
    auto events = quarlow::bench::scriptBassLine (lineSamples);
    for (auto& e : events)
        e.sample = std::min (e.sample, lineSamples - 1);

    std::vector<float> samples;
    samples.reserve ((std::size_t) (2 * total));
    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    std::size_t next = 0;
    for (int start = 0, length = 0; start < total; start += length)
    {
        if (start == changeAt)
            change (processor);
        length = std::min (blockSize, total - start);
        if (start < changeAt && start + length > changeAt)
            length = changeAt - start;
        midi.clear();
        quarlow::bench::addEventsOfBlock (midi, events, next, start, length);
        buffer.setSize (2, length, false, false, true);
        processor.processBlock (buffer, midi);
        quarlow::test::appendInterleaved (samples, buffer, length);
    }
    return samples;
}

// The largest sample difference in dBFS, -400 for none.
double largestDifferenceDb (const std::vector<float>& a, const std::vector<float>& b)
{
    double largest = a.size() == b.size() ? 0.0 : 1.0;
    for (std::size_t i = 0; i < std::min (a.size(), b.size()); ++i)
        largest = std::max (largest, std::abs (static_cast<double> (a[i]) - static_cast<double> (b[i])));
    return largest > 0.0 ? 20.0 * std::log10 (largest) : -400.0;
}

float peakOf (const std::vector<float>& samples)
{
    float peak = 0.0f;
    for (const float x : samples)
        peak = std::max (peak, std::abs (x));
    return peak;
}

// Renders at every block size and expects each to match the render one sample at a time.
void expectTheSameAtEveryBlockSize (const std::string& name, const SoundSetup& before,
                                    const SoundSetup& change = [] (QuarlowAudioProcessor&) {}, double sampleRate = rate)
{
    const auto reference = renderLine (blockSizes[0], sampleRate, before, change);
    EXPECT_GT (peakOf (reference), 0.01f) << name << ": sounding";
    for (const int blockSize : blockSizes)
    {
        if (blockSize == blockSizes[0])
            continue;
        const double db = largestDifferenceDb (reference, renderLine (blockSize, sampleRate, before, change));
        EXPECT_LT (db, -120.0) << name << " at blocks of " << blockSize << " differs from blocks of 1 by " << db << " dBFS";
    }
}

// Every parameter at its default: the plain voice the modulated cases start from.
void defaults (QuarlowAudioProcessor& processor)
{
    for (auto* parameter : processor.getRangedParameters())
        if (parameter != nullptr)
            parameter->setValueNotifyingHost (parameter->getDefaultValue());
}

void lfoAt (QuarlowAudioProcessor& p, float hz)
{
    set (p, "lfo1Rate", hz);
    set (p, "lfo1Depth", 1.0f);
}

void modFx (QuarlowAudioProcessor& p, int mode, float mix)
{
    set (p, "modFxEnable", 1.0f);
    set (p, "modFxMode", static_cast<float> (mode));
    set (p, "modFxMix", mix);
}

void notch (QuarlowAudioProcessor& p, float depth)
{
    set (p, "postEqEnable", 1.0f);
    set (p, "postEqNotchHz", 700.0f);
    set (p, "postEqNotchDepth", depth);
}
} // namespace

TEST (BlockSizeIndependence, ModulatedEffectsSoundTheSameAtEveryBlockSize)
{
    struct Case
    {
        const char* name;
        SoundSetup sound;
        SoundSetup change = [] (QuarlowAudioProcessor&) {};
        double sampleRate = rate;
    };
    const Case cases[] = {
        { "LFO on the chorus depth",
          [] (auto& p) { defaults (p); lfoAt (p, 6.0f); modFx (p, 0, 0.7f); set (p, "modFxDepth", 0.3f); route (p, 1, sourceLfo1, destModFxDepth, 0.7f); } },
        { "LFO on the flanger depth, with feedback",
          [] (auto& p) { defaults (p); lfoAt (p, 5.0f); modFx (p, 1, 0.6f); set (p, "modFxFeedback", 0.7f); route (p, 1, sourceLfo1, destModFxDepth, 0.5f); } },
        { "LFO on the phaser rate",
          [] (auto& p) { defaults (p); lfoAt (p, 3.0f); modFx (p, 2, 0.8f); set (p, "modFxFeedback", 0.5f); route (p, 1, sourceLfo1, destModFxRate, 0.4f); } },
        { "LFO on the notch frequency",
          [] (auto& p) { defaults (p); lfoAt (p, 6.0f); notch (p, 1.0f); route (p, 1, sourceLfo1, destEqNotchHz, 0.4f); } },
        { "filter envelope on the chorus rate and the notch, with a tilt",
          [] (auto& p)
          {
              defaults (p);
              modFx (p, 0, 0.5f);
              notch (p, 0.8f);
              set (p, "postEqTilt", 6.0f);
              set (p, "filterEnvAmount", 24.0f);
              route (p, 1, sourceFilterEnv, destModFxRate, 0.6f);
              route (p, 2, sourceFilterEnv, destEqNotchHz, -0.5f);
          } },
        { "smooth random on the phaser depth and the notch",
          [] (auto& p)
          {
              defaults (p);
              modFx (p, 2, 0.6f);
              notch (p, 0.9f);
              route (p, 1, sourceSmoothRandom, destModFxDepth, 0.8f);
              route (p, 2, sourceSmoothRandom, destEqNotchHz, 0.3f);
          } },
        { "macros holding the depth and the notch while the LFO sweeps both",
          [] (auto& p)
          {
              defaults (p);
              lfoAt (p, 4.0f);
              modFx (p, 0, 0.5f);
              notch (p, 0.7f);
              set (p, "macro1Value", 0.6f);
              set (p, "macro2Value", 0.3f);
              route (p, 1, sourceMacro1, destModFxDepth, 0.4f);
              route (p, 2, sourceMacro2, destEqNotchHz, 0.5f);
              route (p, 3, sourceLfo1, destModFxDepth, 0.5f);
              route (p, 4, sourceLfo1, destEqNotchHz, 0.2f);
          } },
        { "tilt, notch depth, mix, feedback and rate gliding to new settings during a note",
          [] (auto& p) { defaults (p); modFx (p, 1, 0.2f); notch (p, 0.1f); },
          [] (auto& p)
          {
              set (p, "postEqTilt", -9.0f);
              set (p, "postEqNotchDepth", 1.0f);
              set (p, "modFxMix", 0.9f);
              set (p, "modFxFeedback", 0.8f);
              set (p, "modFxRate", 4.0f);
          } },
        { "character and filter envelope times gliding to new settings during a note",
          [] (auto& p) { defaults (p); set (p, "character", 0.2f); set (p, "filterEnvAmount", 40.0f); set (p, "filterDecay", 0.05f); },
          [] (auto& p)
          {
              set (p, "character", 0.9f);
              set (p, "filterDecay", 1.5f);
              set (p, "filterSustain", 0.0f);
          } },
        // The decay still running when its time stops gliding, between two of the voice's
        // latch points: the envelope must keep the time it took until the next one.
        { "filter decay gliding longer while the filter envelope decays",
          [] (auto& p) { defaults (p); set (p, "filterCutoff", 200.0f); set (p, "filterEnvAmount", 40.0f); set (p, "filterDecay", 1.0f); set (p, "filterSustain", 0.0f); },
          [] (auto& p) { set (p, "filterDecay", 3.0f); } },
        { "the mod wheel moving the filter decay while the filter envelope decays",
          [] (auto& p)
          {
              defaults (p);
              set (p, "filterCutoff", 200.0f);
              set (p, "filterEnvAmount", 40.0f);
              set (p, "filterDecay", 1.0f);
              set (p, "filterSustain", 0.0f);
              route (p, 1, sourceModWheel, destFilterDecay, 0.8f);
          },
          [] (auto& p) { p.queueModWheel (1.0f); } },
        // The note's own values reach the times through the matrix: each note takes its own
        // at its start, not the last note's until the host's block ends.
        { "velocity, key and the note's random value on the envelopes' times",
          [] (auto& p)
          {
              defaults (p);
              set (p, "filterCutoff", 200.0f);
              set (p, "filterEnvAmount", 40.0f);
              set (p, "filterDecay", 0.3f);
              set (p, "filterSustain", 0.0f);
              route (p, 1, sourceVelocity, destFilterDecay, 0.8f);
              route (p, 2, sourceKey, destAmpAttack, 0.8f);
              route (p, 3, sourceNoteRandom, destFilterAttack, 0.5f);
          } },
        // A long ramp, taken at its latch points: how far it went may not depend on how the
        // chunks between cut it.
        { "character gliding over many latch intervals at a high rate",
          [] (auto& p) { defaults (p); set (p, "character", 0.2f); },
          [] (auto& p) { set (p, "character", 0.9f); },
          192000.0 },
        { "LFO on the amplitude and filter decays",
          [] (auto& p)
          {
              defaults (p);
              lfoAt (p, 7.0f);
              set (p, "ampSustain", 0.2f);
              set (p, "ampDecay", 0.2f);
              set (p, "filterEnvAmount", 36.0f);
              route (p, 1, sourceLfo1, destAmpDecay, 0.5f);
              route (p, 2, sourceLfo1, destFilterDecay, -0.4f);
          } },
    };
    for (const auto& c : cases)
    {
        expectTheSameAtEveryBlockSize (c.name, c.sound, c.change, c.sampleRate);
        if (! fullSweep)
            break;
    }
}

// The catalogue in shards, which the test command spreads over the cores. The checking builds
// take one sound of the first shard.
constexpr int factoryShards = 8;

class FactorySoundBlockSizes : public ::testing::TestWithParam<int>
{
};

TEST_P (FactorySoundBlockSizes, EveryFactorySoundSoundsTheSameAtEveryBlockSize)
{
    const int shard = GetParam();
    if (! fullSweep && shard > 0)
        GTEST_SKIP() << "the checking builds take the first shard";
    const quarlow::presets::Catalogue catalogue;
    const auto presets = catalogue.getAllPresets();
    ASSERT_EQ (presets.size(), 128u);
    const auto first = (std::size_t) shard * presets.size() / factoryShards;
    const auto last = fullSweep ? (std::size_t) (shard + 1) * presets.size() / factoryShards : first + 1;
    for (auto index = first; index < last; ++index)
    {
        const auto& entry = *presets[index];
        const auto xml = quarlow::presets::loadFactoryPresetXml (entry.xml);
        ASSERT_NE (xml, nullptr) << entry.xml;
        expectTheSameAtEveryBlockSize (entry.xml.toStdString(), [&xml] (QuarlowAudioProcessor& p) { p.applyPresetXml (*xml, false); });
    }
}

INSTANTIATE_TEST_SUITE_P (Shards, FactorySoundBlockSizes, ::testing::Range (0, factoryShards));
