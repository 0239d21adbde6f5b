// Sounds saved before the diode drive was levelled with soft play as they did then: the same
// loudness and the same brightness of the bass line, through every way a stored sound comes in.
// Sounds saved since, and the factory sounds, keep the levelled diode.
#include "BassLineRender.h"
#include "bench/BassLinePlayer.h"
#include "processor/presets/FactoryPresetFiles.h"
#include "processor/presets/PresetCatalogue.h"
#include "processor/state/SoundDiodeLevel.h"
#include "processor/state/StateMigration.h"
#include "support/StateBytes.h"

#include <gtest/gtest.h>
#include <cmath>
#include <cstdio>
#include <functional>
#include <initializer_list>
#include <utility>

namespace presets = quarlow::presets;

namespace
{
using Params = std::initializer_list<std::pair<const char*, double>>;

juce::ValueTree soundTree (Params params, int version)
{
    juce::ValueTree tree ("PARAMS");
    tree.setProperty (presets::stateVersionId, version, nullptr);
    for (const auto& [id, value] : params)
        presets::addStateParam (tree, id, value);
    return tree;
}

juce::MemoryBlock packSound (const juce::ValueTree& tree)
{
    juce::MemoryBlock block;
    juce::AudioProcessor::copyXmlToBinary (*tree.createXml(), block);
    return block;
}

// The bass line's loudness, and its brightness: the level of its sample-to-sample steps, which
// follows the harmonics a curve adds.
struct BassLineMeasure
{
    double rmsDb = 0.0;
    double brightnessDb = 0.0;
};

BassLineMeasure measureBassLine (const std::vector<float>& samples)
{
    std::vector<float> steps;
    steps.reserve (samples.size());
    for (std::size_t i = 2; i < samples.size(); ++i) // interleaved: a side's step is two apart
        steps.push_back (samples[i] - samples[i - 2]);
    return { quarlow::test::rmsDbOf (samples), quarlow::test::rmsDbOf (steps) };
}

// The bass line through a processor whose sound load sets it up.
BassLineMeasure renderAfter (const std::function<void (QuarlowAudioProcessor&)>& load)
{
    QuarlowAudioProcessor processor;
    quarlow::test::prepareForBassLine (processor);
    load (processor);
    return measureBassLine (quarlow::test::renderBassLine (processor));
}

BassLineMeasure renderState (const juce::ValueTree& tree)
{
    return renderAfter ([&] (QuarlowAudioProcessor& p) { quarlow::test::loadState (p, packSound (tree)); });
}

struct OldSound
{
    const char* name;
    Params params;
    // The bass line as the build before the levelling played this sound (saved as version 3).
    BassLineMeasure before;
};

// Rendered with this file's measure by the build before the levelling, and the same to 0.01 dB by
// this tree built with the diode's output scale back at 0.9 and its make-up at 0.55 of the drive.
const OldSound oldSounds[] = {
    { "diode 6 dB", { { "driveMode", 1 }, { "drive", 6 } }, { -36.52, -75.63 } },
    { "diode 12 dB", { { "driveMode", 1 }, { "drive", 12 } }, { -39.87, -78.09 } },
    { "diode 24 dB", { { "driveMode", 1 }, { "drive", 24 } }, { -48.08, -83.68 } },
    { "diode 6 dB, make-up", { { "driveMode", 1 }, { "drive", 6 }, { "driveAutoMakeup", 1 } }, { -33.22, -72.33 } },
    { "diode 12 dB, make-up", { { "driveMode", 1 }, { "drive", 12 }, { "driveAutoMakeup", 1 } }, { -33.27, -71.51 } },
    { "diode 24 dB, make-up", { { "driveMode", 1 }, { "drive", 24 }, { "driveAutoMakeup", 1 } }, { -34.88, -70.58 } },
    { "diode low band, soft drive",
      { { "drive", 6 }, { "mbdEnable", 1 }, { "mbdLowMode", 2 }, { "mbdLowAmount", 12 }, { "mbdMix", 1 } },
      { -34.17, -64.56 } },
    { "bands following a diode drive",
      { { "driveMode", 1 }, { "drive", 12 }, { "driveAutoMakeup", 1 }, { "mbdEnable", 1 }, { "mbdLowAmount", 9 },
        { "mbdMidAmount", 18 }, { "mbdHighMode", 1 }, { "mbdHighAmount", 6 }, { "mbdMix", 0.8 } },
      { -43.91, -82.01 } },
};

void expectAsBefore (const BassLineMeasure& got, const BassLineMeasure& before, const char* what)
{
    EXPECT_NEAR (got.rmsDb, before.rmsDb, 0.5) << what << ": loudness";
    EXPECT_NEAR (got.brightnessDb, before.brightnessDb, 0.5) << what << ": brightness";
}
} // namespace

TEST (DiodeLevelMigration, SoundsSavedBeforeTheLevellingPlayAsTheyDid)
{
    std::printf ("sound                           dBFS: before   now   as a current sound   (brightness: before, now)\n");
    for (const auto& sound : oldSounds)
    {
        const auto now = renderState (soundTree (sound.params, 3));
        const auto current = renderState (soundTree (sound.params, presets::currentStateVersion));
        std::printf ("%-32s %11.2f %7.2f %12.2f           (%6.2f, %6.2f)\n", sound.name, sound.before.rmsDb, now.rmsDb,
                     current.rmsDb, sound.before.brightnessDb, now.brightnessDb);
        expectAsBefore (now, sound.before, sound.name);
    }
}

TEST (DiodeLevelMigration, KeepsTheOriginalLevelWhereAnOlderSoundPlaysTheDiode)
{
    using quarlow::dsp::DiodeLevel;
    struct Row
    {
        const char* name;
        juce::ValueTree tree;
        DiodeLevel expected;
    };
    const Row rows[] = {
        { "v3 diode drive", soundTree ({ { "driveMode", 1 } }, 3), DiodeLevel::original },
        { "v3 diode band, soft drive", soundTree ({ { "mbdHighMode", 2 } }, 3), DiodeLevel::original },
        { "v3 band mode as a load snaps it", soundTree ({ { "driveMode", 2 }, { "mbdLowMode", 2.3 } }, 3), DiodeLevel::original },
        { "v2 diode drive", soundTree ({ { "driveMode", 1 } }, 2), DiodeLevel::original },
        { "v0 diode drive", soundTree ({ { "driveMode", 1.0 } }, 0), DiodeLevel::original },
        { "v3 soft drive, bands follow", soundTree ({ { "driveMode", 0 }, { "mbdEnable", 1 } }, 3), DiodeLevel::matched },
        { "v3 fold drive, soft and fold bands", soundTree ({ { "driveMode", 2 }, { "mbdLowMode", 1 }, { "mbdMidMode", 3 } }, 3),
          DiodeLevel::matched },
        { "v3 defaults", soundTree ({}, 3), DiodeLevel::matched },
        { "v3 mode past its list", soundTree ({ { "driveMode", 7 }, { "mbdMidMode", -4 } }, 3), DiodeLevel::matched },
        { "v3 mode not a number", soundTree ({ { "driveMode", std::nan ("") } }, 3), DiodeLevel::matched },
        { "current diode drive", soundTree ({ { "driveMode", 1 }, { "mbdMidMode", 2 } }, presets::currentStateVersion),
          DiodeLevel::matched },
        { "newer diode drive", soundTree ({ { "driveMode", 1 } }, presets::currentStateVersion + 1), DiodeLevel::matched },
    };
    for (auto row : rows)
    {
        presets::migrateState (row.tree);
        EXPECT_EQ (presets::diodeLevelOf (row.tree), row.expected) << row.name;
    }
}

// The mark is read from the entry the load plays, snapped as the load snaps it: otherwise a sound
// may play soft marked for the original level (which a later switch to the diode then plays), or
// play a diode band at the levelled one.
TEST (DiodeLevelMigration, TheMarkReadsTheDriveModesAsTheLoadPlaysThem)
{
    using quarlow::dsp::DiodeLevel;
    struct Row
    {
        const char* name;
        Params params;
    };
    const Row rows[] = {
        { "drive at 0.5", { { "driveMode", 0.5 } } },
        { "drive at 1.5", { { "driveMode", 1.5 } } },
        { "drive just past 0.5", { { "driveMode", 0.5001 } } },
        { "drive just short of 1.5", { { "driveMode", 1.4999 } } },
        { "band at 1.5", { { "mbdLowMode", 1.5 } } },
        { "band at 2.5", { { "mbdMidMode", 2.5 } } },
        { "band at 2.5 below its end", { { "mbdHighMode", 2.5000001 } } },
        { "drive stored twice, diode first", { { "driveMode", 1 }, { "driveMode", 0 } } },
        { "drive stored twice, diode last", { { "driveMode", 0 }, { "driveMode", 1 } } },
        { "band stored twice, diode last", { { "mbdMidMode", 3 }, { "mbdMidMode", 2 } } },
    };
    constexpr float diodeDrive = 1.0f, diodeBand = 2.0f;
    for (const auto& row : rows)
    {
        QuarlowAudioProcessor processor;
        quarlow::test::loadState (processor, packSound (soundTree (row.params, 3)));
        const auto played = [&] (const char* id) { return processor.apvts.getRawParameterValue (id)->load(); };
        const bool playsDiode = played ("driveMode") == diodeDrive || played ("mbdLowMode") == diodeBand
                                || played ("mbdMidMode") == diodeBand || played ("mbdHighMode") == diodeBand;
        EXPECT_EQ (processor.getDiodeLevel(), playsDiode ? DiodeLevel::original : DiodeLevel::matched)
            << row.name << ": drive " << played ("driveMode") << ", bands " << played ("mbdLowMode") << " "
            << played ("mbdMidMode") << " " << played ("mbdHighMode");
    }
}

TEST (DiodeLevelMigration, EveryWayAStoredSoundComesInTakesItsLevel)
{
    using quarlow::dsp::DiodeLevel;
    const auto oldDiode = soundTree ({ { "driveMode", 1 }, { "drive", 12 } }, 3);
    const auto newDiode = soundTree ({ { "driveMode", 1 }, { "drive", 12 } }, presets::currentStateVersion);
    const auto hostState = [] (QuarlowAudioProcessor& p, const juce::ValueTree& t) { quarlow::test::loadState (p, packSound (t)); };
    const auto presetFile = [] (QuarlowAudioProcessor& p, const juce::ValueTree& t) { p.applyPresetXml (*t.createXml(), false); };
    const auto presetKeepingPattern = [] (QuarlowAudioProcessor& p, const juce::ValueTree& t) { p.applyPresetXml (*t.createXml(), true); };
    const auto snapshotRecall = [] (QuarlowAudioProcessor& p, const juce::ValueTree& t) { p.recallSound (t); };
    struct Way
    {
        const char* name;
        std::function<void (QuarlowAudioProcessor&, const juce::ValueTree&)> load;
    };
    const Way ways[] = { { "host state", hostState },
                         { "preset file", presetFile },
                         { "preset keeping the pattern", presetKeepingPattern },
                         { "snapshot recall", snapshotRecall } };
    for (const auto& way : ways)
    {
        QuarlowAudioProcessor processor;
        way.load (processor, oldDiode);
        EXPECT_EQ (processor.getDiodeLevel(), DiodeLevel::original) << way.name;

        // The level is the sound's: it goes along into whatever is saved or captured of it, and
        // an edit and its undo leave it.
        processor.undoManager.beginNewTransaction();
        processor.apvts.getParameter ("filterCutoff")->setValueNotifyingHost (0.3f);
        processor.undoManager.undo();
        EXPECT_EQ (processor.getDiodeLevel(), DiodeLevel::original) << way.name << ", edit undone";
        const auto saved = quarlow::test::saveState (processor);
        const auto preset = processor.createPresetXml();
        const auto snapshot = processor.captureSound();
        for (const auto& [what, reload] : { std::pair<const char*, std::function<void (QuarlowAudioProcessor&)>> {
                                                "saved state", [&] (QuarlowAudioProcessor& p) { quarlow::test::loadState (p, saved); } },
                                            { "saved preset", [&] (QuarlowAudioProcessor& p) { p.applyPresetXml (*preset, false); } },
                                            { "snapshot", [&] (QuarlowAudioProcessor& p) { p.recallSound (snapshot); } } })
        {
            QuarlowAudioProcessor other;
            reload (other);
            EXPECT_EQ (other.getDiodeLevel(), DiodeLevel::original) << way.name << ", then its " << what;
        }

        // A current sound after it plays the levelled diode again.
        way.load (processor, newDiode);
        EXPECT_EQ (processor.getDiodeLevel(), DiodeLevel::matched) << way.name << ", then a current sound";
    }

    // An audition lends its level with its sound and gives the user's back.
    QuarlowAudioProcessor processor;
    const int token = processor.beginAudition (*oldDiode.createXml());
    ASSERT_NE (token, 0);
    EXPECT_EQ (processor.getDiodeLevel(), DiodeLevel::original) << "auditioned";
    processor.endAudition (token);
    EXPECT_EQ (processor.getDiodeLevel(), DiodeLevel::matched) << "audition over";
}

TEST (DiodeLevelMigration, AnOlderSoundPlaysAsBeforeFromAPresetFileAndItsResave)
{
    const auto& sound = oldSounds[4]; // make-up on: the make-up's share follows the level too
    const auto tree = soundTree (sound.params, 3);
    expectAsBefore (renderAfter ([&] (QuarlowAudioProcessor& p) { p.applyPresetXml (*tree.createXml(), false); }), sound.before,
                    "preset file");

    QuarlowAudioProcessor first;
    quarlow::test::loadState (first, packSound (tree));
    const auto saved = quarlow::test::saveState (first);
    expectAsBefore (renderAfter ([&] (QuarlowAudioProcessor& p) { quarlow::test::loadState (p, saved); }), sound.before,
                    "state saved again");
}

TEST (DiodeLevelMigration, CurrentSoundsAndFactorySoundsAreLeftAsTheyAre)
{
    // A current diode sound plays as the same sound made by hand in this build.
    for (const auto& sound : { oldSounds[1], oldSounds[5], oldSounds[6] })
    {
        const auto loaded = renderState (soundTree (sound.params, presets::currentStateVersion));
        const auto byHand = renderAfter ([&] (QuarlowAudioProcessor& p)
                                         {
                                             quarlow::test::loadState (p, packSound (soundTree ({}, presets::currentStateVersion)));
                                             for (const auto& [id, value] : sound.params)
                                                 quarlow::bench::setParameter (p, id, static_cast<float> (value));
                                         });
        EXPECT_NEAR (loaded.rmsDb, byHand.rmsDb, 0.05) << sound.name;
        EXPECT_NEAR (loaded.brightnessDb, byHand.brightnessDb, 0.05) << sound.name;
    }

    // No upgrade touches a factory sound, "iron mid" and "screamer" on the diode drive among them.
    int diodeSounds = 0;
    const quarlow::presets::Catalogue catalogue;
    for (const auto& category : catalogue.categories)
        for (const auto& entry : category.presets)
        {
            const auto xml = quarlow::presets::loadFactoryPresetXml (entry.xml);
            ASSERT_NE (xml, nullptr) << entry.xml;
            const auto stored = juce::ValueTree::fromXml (*xml);
            diodeSounds += presets::storesDiodeDrive (stored) ? 1 : 0;
            auto migrated = stored.createCopy();
            presets::migrateState (migrated);
            EXPECT_TRUE (migrated.isEquivalentTo (stored)) << entry.xml;
        }
    EXPECT_GE (diodeSounds, 2);
}
