/*
 * Builds small parameter trees by hand, feeds them to the migration step, the sanitiser and the
 * processor's ways of loading, then checks what the synth plays, saves and tells the host. A host
 * state, a preset and a snapshot recall have separate entry points, so several tests run the same
 * expectations over a list of loading functions. A parameter's value lives in three places: the
 * raw value the audio reads, the parameter the host sees and the tree that is saved. A controller
 * moves the first at once and the others at passControllerValuesToHost, so the order of block,
 * tick, load and save matters throughout.
 */
#include "processor/state/GuardedXmlParser.h"
#include "processor/state/StateMigration.h"
#include "ProcessorFixture.h"
#include "processor/presets/FactoryPresetFiles.h"
#include "support/BinaryStateText.h"
#include "support/CapturedLog.h"
#include "support/StateBytes.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <functional>
#include <limits>
#include <vector>

using quarlow::test::ProcessorFixture;
namespace presets = quarlow::presets;

namespace
{
// A version of -1 leaves the version property off, which the migration rows below call v0. Entries
// are added in the order given, one call for each pair, so a list may name an id twice.
juce::ValueTree treeWith (std::initializer_list<std::pair<const char*, double>> params, int version = -1)
{
    juce::ValueTree tree ("PARAMS");
    if (version >= 0)
        tree.setProperty (presets::stateVersionId, version, nullptr);
    for (const auto& [id, value] : params)
        presets::addStateParam (tree, id, value);
    return tree;
}

// NaN means the tree has no entry for the id, and it can't be mistaken for a stored number. An
// entry that has lost its value property reads as 0.0 instead, because an empty var converts to
// zero, so a test that cares about the difference has to ask hasProperty itself.
double storedValue (const juce::ValueTree& tree, const char* id)
{
    const auto param = presets::findStateParam (tree, id);
    return param.isValid() ? static_cast<double> (param.getProperty ("value")) : std::numeric_limits<double>::quiet_NaN();
}

using quarlow::test::loadState;
using quarlow::test::saveState;

// Wraps the tree in JUCE's binary state format without going through the processor's own save, so
// a test can hand over trees the processor would not write, such as foreign ids, doubled entries
// or a second pattern.
juce::MemoryBlock packTree (const juce::ValueTree& tree)
{
    juce::MemoryBlock block;
    juce::AudioProcessor::copyXmlToBinary (*tree.createXml(), block);
    return block;
}
} // namespace

// Each row migrates one small tree and looks at one parameter afterwards. Several rows stand on
// either side of a boundary: a v1 slot is copied to its new ids while a v2 slot is not, and
// character is written as 0 up to version 2 but left absent at version 3.
TEST (StateMigration, UpgradesEveryOlderVersion)
{
    struct Row
    {
        const char* name;
        juce::ValueTree tree;
        const char* id;
        double expected; // NaN: must stay absent
    };
    const double absent = std::numeric_limits<double>::quiet_NaN();
    const Row rows[] = {
        { "mono gains no width", treeWith ({ { "stereoMode", 1.0 } }), "stereoWidth", 0.0 },
        { "wide gains full width", treeWith ({ { "stereoMode", 0.0 } }), "stereoWidth", 1.0 },
        { "width already there", treeWith ({ { "stereoMode", 0.0 }, { "stereoWidth", 0.3 } }), "stereoWidth", 0.3 },
        { "drive was off", treeWith ({ { "driveEnabled", 0.0 } }), "driveMix", 0.0 },
        { "drive was on", treeWith ({ { "driveEnabled", 1.0 } }), "driveMix", 1.0 },
        { "no drive switch", treeWith ({}), "driveMix", absent },
        { "v1 slot dest", treeWith ({ { "mod3Dest", 5.0 }, { "mod3Amount", 0.5 } }, 1), "mod3Target1Dest", 5.0 },
        { "v1 slot depth", treeWith ({ { "mod3Dest", 5.0 }, { "mod3Amount", 0.5 } }, 1), "mod3Target1Depth", 0.5 },
        { "v1 keeps legacy", treeWith ({ { "mod3Dest", 5.0 } }, 1), "mod3Dest", 5.0 },
        { "v2 slot untouched", treeWith ({ { "mod3Dest", 5.0 } }, 2), "mod3Target1Dest", absent },
        { "v2 character off", treeWith ({}, 2), "character", 0.0 },
        { "v0 character off", treeWith ({}), "character", 0.0 },
        { "v3 keeps default", treeWith ({}, 3), "character", absent },
        { "newer untouched", treeWith ({ { "stereoMode", 1.0 } }, presets::currentStateVersion + 1), "stereoWidth", absent },
    };
    // The row is copied because rows is const and migrateState needs a tree it may change. A
    // ValueTree is a reference to shared data, so the tree inside rows changes too, which does not
    // matter here as no two rows share one.
    for (auto row : rows)
    {
        // Read before migrating, since the call rewrites this property. A tree without it counts
        // as version 0.
        const int before = row.tree.getProperty (presets::stateVersionId, 0);
        presets::migrateState (row.tree);
        const double got = storedValue (row.tree, row.id);
        // NaN compares unequal even to itself, so an expected absence can't go through
        // EXPECT_DOUBLE_EQ.
        if (std::isnan (row.expected))
            EXPECT_TRUE (std::isnan (got)) << row.name;
        else
            EXPECT_DOUBLE_EQ (got, row.expected) << row.name;
        // The stamp is raised to the current version but not lowered: a tree at
        // currentStateVersion + 1 keeps its number and, as the last row shows, gains no
        // parameters.
        EXPECT_EQ (static_cast<int> (row.tree.getProperty (presets::stateVersionId)), std::max (before, presets::currentStateVersion)) << row.name;
    }
}

using State = ProcessorFixture;

TEST_F (State, SanitisingClampsSnapsAndReplacesNonFiniteValues)
{
    // One entry for each kind of repair: above the range, between two steps, NaN, infinity and an
    // unknown id. A value that isn't finite is replaced, not clamped, so infinity on the drive
    // gives 0 and not the top of its range.
    auto tree = treeWith ({ { "filterCutoff", 50000.0 },
                            { "osc1Semitone", 3.4 },
                            { "outputGain", std::numeric_limits<double>::quiet_NaN() },
                            { "drive", std::numeric_limits<double>::infinity() },
                            { "noSuchParameter", 7.0 } },
                          3);
    // Adding the entry and then taking its value away leaves an id standing alone. That is a
    // different case from an absent parameter: here an entry has to be filled in, there one has to
    // be created.
    presets::addStateParam (tree, "filterReso", 0.5);
    presets::findStateParam (tree, "filterReso").removeProperty ("value", nullptr);
    processor->sanitiseParameterState (tree);
    EXPECT_FLOAT_EQ (static_cast<float> (storedValue (tree, "filterCutoff")), 20000.0f);
    EXPECT_TRUE (presets::findStateParam (tree, "filterReso").hasProperty ("value")) << "an entry without its value takes the default";
    EXPECT_FLOAT_EQ (static_cast<float> (storedValue (tree, "filterReso")), 0.0f);
    EXPECT_FLOAT_EQ (static_cast<float> (storedValue (tree, "osc1Semitone")), 3.0f);
    EXPECT_FLOAT_EQ (static_cast<float> (storedValue (tree, "outputGain")), -6.0f);
    EXPECT_FLOAT_EQ (static_cast<float> (storedValue (tree, "drive")), 0.0f);
    // There is no range to hold an unknown id to, so its entry stays as it was found.
    EXPECT_DOUBLE_EQ (storedValue (tree, "noSuchParameter"), 7.0);
    // storedValue would give NaN if the sanitiser merely passed over a missing parameter, so this
    // also shows that an entry was added to the tree.
    EXPECT_FLOAT_EQ (static_cast<float> (storedValue (tree, "lfoSyncBpm")), 120.0f) << "absent parameters take defaults";
}

// A route whose source or destination this build does not know (a sound from a newer build, a
// damaged file) is no route: clamped into the list it would modulate the last destination there
// is (or take the last source), which the sound never asked for.
TEST_F (State, ARouteToASourceOrDestinationOutsideTheListsIsSwitchedOff)
{
    struct Row
    {
        const char* id;
        double stored;
        float expected;
    };
    // Destinations run from 0 to 58 and sources from 0 to 16, with 0 for no route. So 59 has to
    // become 0, not 58, while 58.4 rounds to 58 and is still inside the list. A matrix mode is an
    // ordinary choice, so 9 is brought down to the highest one, 3.
    const Row rows[] = {
        { "mod2Target1Dest", 59.0, 0.0f },     // one past the last destination
        { "mod2Target3Dest", 9999.0, 0.0f },
        { "mod3Source", 17.0, 0.0f },          // one past the last source
        { "mod4Source", 1.0e9, 0.0f },
        { "macro2Target1Dest", 70.0, 0.0f },
        { "mod5Target2Dest", 58.0, 58.0f },    // the last destination stays
        { "mod7Target1Dest", 58.4, 58.0f },
        { "mod5Source", 16.0, 16.0f },         // and the last source
        { "mod6Target1Dest", -3.0, 0.0f },
        { "mod6Target2Dest", 3.4, 3.0f },
        { "matrix2Mode", 9.0, 3.0f },          // not a route's end: clamped as before
    };
    // Three of the ways a whole sound comes in: bytes from the host, preset XML and a captured
    // tree. A rule kept in just one of them would fail here for the others.
    const std::function<void (const juce::ValueTree&)> loads[] = {
        [this] (const juce::ValueTree& tree) { loadState (*processor, packTree (tree)); },
        [this] (const juce::ValueTree& tree) { processor->applyPresetXml (*tree.createXml(), false); },
        [this] (const juce::ValueTree& tree) { processor->recallSound (tree); },
    };
    for (const auto& load : loads)
    {
        // Built anew for each way of loading, so that corrections a load might make to the tree it
        // is given can't reach the next one.
        juce::ValueTree tree ("PARAMS");
        tree.setProperty (presets::stateVersionId, 3, nullptr);
        for (const auto& row : rows)
            presets::addStateParam (tree, row.id, row.stored);
        load (tree);
        for (const auto& row : rows)
            EXPECT_FLOAT_EQ (plainValue (row.id), row.expected) << row.id << " stored as " << row.stored;
    }
}

// A sound that names a parameter twice plays the later entry. Only that one may stay: the
// parameter follows the first entry of its id, so an edit went there while the next save still
// held the old later entry, and the load after it brought the old value back.
TEST_F (State, AParameterStoredTwiceKeepsTheValueThatPlaysAndAnEditOfIt)
{
    // The two entries of a doubled id differ, so the result tells which one won: -12 and 2 if it
    // was the later, -3 and 5 if it was the first.
    auto doubled = treeWith ({ { "outputGain", -3.0 }, { "osc1Wave", 5.0 }, { "drive", 6.0 }, { "outputGain", -12.0 }, { "osc1Wave", 2.0 } }, 3);
    const std::pair<const char*, std::function<void (QuarlowAudioProcessor&)>> ways[] = {
        { "host state", [&] (QuarlowAudioProcessor& p) { loadState (p, packTree (doubled)); } },
        { "preset file", [&] (QuarlowAudioProcessor& p) { p.applyPresetXml (*doubled.createXml(), false); } },
        { "preset keeping the pattern", [&] (QuarlowAudioProcessor& p) { p.applyPresetXml (*doubled.createXml(), true); } },
        { "snapshot recall", [&] (QuarlowAudioProcessor& p) { p.recallSound (doubled); } },
        { "audition", [&] (QuarlowAudioProcessor& p) { ASSERT_NE (p.beginAudition (*doubled.createXml()), 0); } },
    };
    // Counts by the id property and walks all children, because findStateParam gives back a single
    // entry and would hide a second one.
    const auto entriesOf = [] (const juce::ValueTree& tree, const juce::String& id)
    {
        int count = 0;
        for (const auto& child : tree)
            count += child.getProperty ("id").toString() == id ? 1 : 0;
        return count;
    };
    for (const auto& [way, load] : ways)
    {
        SCOPED_TRACE (way);
        QuarlowAudioProcessor p;
        load (p);
        EXPECT_FLOAT_EQ (p.apvts.getRawParameterValue ("outputGain")->load(), -12.0f);
        EXPECT_FLOAT_EQ (p.apvts.getRawParameterValue ("osc1Wave")->load(), 2.0f);
        // Goes through the whole parameter list, not just the doubled ids. Removing one entry too
        // many, or leaving out a parameter the sound did not name, would show here as a count of
        // 0.
        for (auto* parameter : p.getParameters())
            if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
                EXPECT_EQ (entriesOf (p.apvts.state, ranged->getParameterID()), 1) << ranged->getParameterID();
        if (p.isAnyAuditionRunning())
            continue; // the lent sound's edits go with it

        auto* gain = p.apvts.getParameter ("outputGain");
        // setValueNotifyingHost takes a value from 0 to 1, so -20 is converted first. The edit
        // then goes from the parameter to its entry in the tree, the step that a leftover second
        // entry would spoil.
        gain->setValueNotifyingHost (gain->convertTo0to1 (-20.0f));
        QuarlowAudioProcessor fromState, fromPreset;
        loadState (fromState, saveState (p));
        fromPreset.applyPresetXml (*p.createPresetXml(), false);
        EXPECT_FLOAT_EQ (fromState.apvts.getRawParameterValue ("outputGain")->load(), -20.0f) << "the edit survives a save";
        EXPECT_FLOAT_EQ (fromPreset.apvts.getRawParameterValue ("outputGain")->load(), -20.0f) << "and a preset of it";
        EXPECT_EQ (entriesOf (fromState.apvts.state, "outputGain"), 1);
    }
}

TEST_F (State, RoundTripKeepsEverythingAndSavesIdentically)
{
    setParameter ("filterCutoff", 812.0f);
    setParameter ("osc1Wave", 5.0f);
    processor->setMacroName (2, "DEPTH");
    processor->setMacroValue (2, 0.6f, 1);
    processor->setPatternLength (24);
    processor->setPatternStep (3, 43, true, true, 0.9f);
    // Learning needs this order: beginMidiLearn names the parameter, the block gives it the next
    // controller that arrives, 71, and the tick passes the result on. The drive gets its final
    // value after this, so what is saved does not depend on what the message did to it.
    processor->beginMidiLearn ("drive");
    runBlockWith (juce::MidiMessage::controllerEvent (1, 71, 64));
    processor->passControllerValuesToHost();
    // Giving a name together with a source clears the dirty mark, so the drive edit has to come
    // after it for the state to be saved as dirty.
    processor->setPresetNameAndSource ("Deep One", "user:/tmp/deep_one.xml");
    setParameter ("drive", 3.0f); // dirty again
    processor->activeView = 3;
    processor->canvasDisclosure = 7;

    const auto first = saveState (*processor);
    QuarlowAudioProcessor restored;
    loadState (restored, first);
    const auto second = saveState (restored);
    EXPECT_EQ (first, second) << "the second save is byte-identical";
    // This load goes over an instance that already holds the sound. It has to replace what is
    // there: macros or steps added to the old ones would make the next save differ from the first.
    loadState (restored, second);
    EXPECT_EQ (saveState (restored), first);

    EXPECT_NEAR (restored.apvts.getRawParameterValue ("filterCutoff")->load(), 812.0f, 0.01f);
    EXPECT_EQ (restored.apvts.getRawParameterValue ("osc1Wave")->load(), 5.0f);
    EXPECT_EQ (restored.getMacroName (2), "DEPTH");
    EXPECT_NEAR (restored.getMacroValue (2), 0.6f, 1.0e-6f);
    EXPECT_EQ (restored.getPatternLength(), 24);
    EXPECT_EQ (restored.getPatternStepNote (3), 43);
    // The two flags given to setPatternStep as true come back as one number, 1 + 2 = 3.
    EXPECT_EQ (restored.getPatternStepFlags (3), 3);
    EXPECT_EQ (restored.getControllerMapping (71), restored.findParameterIndex ("drive"));
    EXPECT_EQ (restored.getPresetName(), "Deep One");
    EXPECT_EQ (restored.getPresetSource(), "user:/tmp/deep_one.xml");
    EXPECT_TRUE (restored.presetDirty.load());
    EXPECT_EQ (restored.activeView, 3);
    EXPECT_EQ (restored.canvasDisclosure, 7);

    const auto tree = juce::ValueTree::fromXml (*juce::AudioProcessor::getXmlFromBinary (first.getData(), (int) first.getSize()));
    // The bytes in first equal a save made after a load, so a count of one here also means that
    // loading and saving add no second copy of these children.
    for (const char* child : { "MACROS", "PATTERN", "MIDILEARN", "UISTATE" })
    {
        int count = 0;
        for (const auto& c : tree)
            count += c.hasType (child) ? 1 : 0;
        EXPECT_EQ (count, 1) << child;
    }
}

TEST_F (State, DamagedStatesAreRejectedWhole)
{
    setParameter ("filterCutoff", 812.0f);
    const auto before = saveState (*processor);

    // A fixed seed gives the same blobs on each run, so a failure can be repeated.
    juce::Random random (1234);
    // The list starts with an empty block and a real state cut in half, whose header is whole but
    // whose XML ends early.
    std::vector<juce::MemoryBlock> blobs { juce::MemoryBlock(), juce::MemoryBlock (before.getData(), before.getSize() / 2) };
    for (int i = 0; i < 1000; ++i)
    {
        // Three of a whole megabyte, the rest short.
        juce::MemoryBlock blob (i < 3 ? size_t { 1 } << 20 : static_cast<size_t> (random.nextInt (4096)) + 1);
        random.fillBitsRandomly (blob.getData(), blob.getSize());
        // JUCE opens its binary state with a magic number and a length, and random bytes would
        // hardly ever get past that check. Every second blob therefore borrows those 8 bytes and
        // gets as far as the XML parser. A blob can be as short as 1 byte, hence the size test
        // before the copy.
        if (i % 2 == 0 && blob.getSize() >= 8)
            std::memcpy (blob.getData(), before.getData(), 8); // a valid header on random payload
        blobs.push_back (blob);
    }
    // This is well-formed XML, so the parser takes it and the refusal has to come from the root's
    // name.
    blobs.push_back (packTree (juce::ValueTree ("SOMETHING_ELSE")));
    // The root's name in another case: XML names are case-sensitive.
    juce::ValueTree otherCase ("PARAMs");
    presets::addStateParam (otherCase, "filterCutoff", 300.0);
    blobs.push_back (packTree (otherCase));

    for (const auto& blob : blobs)
    {
        // A new log for each blob, so the count below belongs to this one alone. The empty block
        // is the one refusal that writes no line.
        quarlow::test::CapturedLog log;
        processor->setStateInformation (blob.getData(), static_cast<int> (blob.getSize()));
        ASSERT_FALSE (processor->resetPending.load()) << "a rejected state requests no reset";
        ASSERT_EQ (log.lines.size(), blob.getSize() > 0 ? 1 : 0) << "each refusal is logged";
    }
    // Compared once after the whole run: if a single blob had changed the sound, the bytes would
    // differ from those saved at the start.
    EXPECT_EQ (saveState (*processor), before);
}

// Other plug-ins built on the same framework often name their tree "PARAMS" too. Handed one, the
// synth once loaded it as its default sound and said it had loaded it, and the user's sound was
// gone. Each refusal is logged; every sound of this synth's own, of any version, still loads.
TEST_F (State, AnotherPluginsTreeOfTheSameNameIsRefusedAndEveryOwnSoundLoads)
{
    setParameter ("filterCutoff", 812.0f);
    const auto before = saveState (*processor);

    juce::ValueTree noParameters ("PARAMS");
    noParameters.appendChild (juce::ValueTree ("Settings"), nullptr);
    struct Row
    {
        const char* name;
        juce::ValueTree tree;
    };
    // None of these trees carries a version, so they are judged by what they hold. Two known ids
    // out of four are refused here, while two out of three are accepted among the synth's own
    // sounds below: the border lies at one half or a little above it, and exactly half is not
    // enough.
    const Row foreign[] = {
        { "other ids", treeWith ({ { "gain", 0.5 }, { "cutoff", 0.2 }, { "attack", 0.1 } }) },
        { "one id in common", treeWith ({ { "drive", 0.5 }, { "attack", 0.1 }, { "release", 0.3 }, { "volume", 0.8 } }) },
        { "half in common", treeWith ({ { "drive", 0.5 }, { "glide", 0.1 }, { "release", 0.3 }, { "volume", 0.8 } }) },
        { "empty", juce::ValueTree ("PARAMS") },
        { "no parameters", noParameters },
    };
    for (const auto& row : foreign)
    {
        quarlow::test::CapturedLog log;
        const auto bytes = packTree (row.tree);
        // loadStateInformation reports whether the bytes were taken, which setStateInformation
        // can't do, as it returns nothing in JUCE.
        EXPECT_FALSE (processor->loadStateInformation (bytes.getData(), static_cast<int> (bytes.getSize()))) << row.name;
        EXPECT_FALSE (processor->resetPending.load()) << row.name;
        EXPECT_EQ (log.lines.size(), 1) << row.name;
        EXPECT_TRUE (saveState (*processor) == before) << row.name;
    }

    // A full state of this synth with just the version number taken off, so it has to be
    // recognised by its contents.
    auto unversionedState = juce::ValueTree::fromXml (*juce::AudioProcessor::getXmlFromBinary (before.getData(), static_cast<int> (before.getSize())));
    unversionedState.removeProperty (presets::stateVersionId, nullptr);
    const auto factoryPreset = quarlow::presets::loadFactoryPresetXml ("init_clean.xml");
    ASSERT_NE (factoryPreset, nullptr);
    const Row own[] = {
        { "current", treeWith ({ { "filterCutoff", 300.0 } }, presets::currentStateVersion) },
        { "newer build", treeWith ({ { "filterCutoff", 300.0 }, { "aParameterOfLater", 1.0 } }, presets::currentStateVersion + 1) },
        { "version 1, renamed ids only", treeWith ({ { "mod3Dest", 5.0 } }, 1) },
        { "version 0", treeWith ({ { "filterCutoff", 300.0 }, { "stereoMode", 1.0 }, { "driveEnabled", 1.0 }, { "mod1Dest", 3.0 }, { "mod1Amount", 0.5 } }) },
        { "version 0, one id since removed", treeWith ({ { "filterCutoff", 300.0 }, { "drive", 4.0 }, { "someRemovedId", 1.0 } }) },
        { "unversioned whole state", unversionedState },
        { "factory preset", juce::ValueTree::fromXml (*factoryPreset) },
    };
    for (const auto& row : own)
    {
        // Puts the same sound back before each row. That load asks for a reset itself, so the flag
        // is cleared afterwards; otherwise the check for a requested reset would pass whatever the
        // row's own load did.
        loadState (*processor, before);
        processor->resetPending.store (false);
        quarlow::test::CapturedLog log;
        const auto bytes = packTree (row.tree);
        EXPECT_TRUE (processor->loadStateInformation (bytes.getData(), static_cast<int> (bytes.getSize()))) << row.name;
        EXPECT_TRUE (processor->resetPending.load()) << row.name;
        EXPECT_TRUE (log.lines.isEmpty()) << row.name;
    }
}

TEST_F (State, StoredPageIndexIsKeptAndBadMappingsSkipped)
{
    auto tree = treeWith ({ { "drive", 5.0 } }, 3);
    juce::ValueTree ui ("UISTATE");
    ui.setProperty ("activeView", 99, nullptr);
    tree.appendChild (ui, nullptr);
    juce::ValueTree learn ("MIDILEARN");
    // MIDI controllers are numbered 0 to 127, so 200 and -1 are out of range, and 5 names a
    // parameter that does not exist. The good entry comes last on purpose: a reader that gave up
    // at the first bad one would miss controller 7.
    for (const auto& [cc, id] : { std::pair<int, const char*> { 200, "drive" }, { -1, "drive" }, { 5, "noSuchParameter" }, { 7, "drive" } })
    {
        juce::ValueTree map ("MAP");
        map.setProperty ("cc", cc, nullptr);
        map.setProperty ("param", id, nullptr);
        learn.appendChild (map, nullptr);
    }
    tree.appendChild (learn, nullptr);

    loadState (*processor, packTree (tree));
    // The editor opens the Sound page for it; the state keeps what it stored.
    EXPECT_EQ (processor->activeView, 99);
    const auto bytes = saveState (*processor);
    const auto saved = juce::ValueTree::fromXml (*juce::AudioProcessor::getXmlFromBinary (bytes.getData(), (int) bytes.getSize()));
    EXPECT_EQ (static_cast<int> (saved.getChildWithName ("UISTATE").getProperty ("activeView")), 99);
    // -1 is the answer for a controller that has no mapping.
    EXPECT_EQ (processor->getControllerMapping (5), -1);
    EXPECT_EQ (processor->getControllerMapping (7), processor->findParameterIndex ("drive"));
    EXPECT_TRUE (processor->resetPending.load());
    // Loading is not an edit, so it leaves no step for the user to undo.
    EXPECT_FALSE (processor->undoManager.canUndo());
}

// A damaged state carrying a second, stale copy of the macros and the pattern: the first copy is
// the one loaded, and what the musician changes after loading must be what the next load finds.
TEST_F (State, AStaleSecondCopyOfTheMacrosOrPatternNeverReturns)
{
    // Starts from a full saved state, so the appended children really are second copies. They
    // differ from the first ones, STALE against GROW and 5 steps against 16, which lets the checks
    // after the load tell which copy was read.
    const auto original = saveState (*processor);
    auto tree = juce::ValueTree::fromXml (*juce::AudioProcessor::getXmlFromBinary (original.getData(), static_cast<int> (original.getSize())));
    juce::ValueTree staleMacros ("MACROS"), staleMacro ("MACRO");
    staleMacro.setProperty ("index", 0, nullptr);
    staleMacro.setProperty ("name", "STALE", nullptr);
    staleMacros.appendChild (staleMacro, nullptr);
    juce::ValueTree stalePattern ("PATTERN"), staleStep ("STEP");
    stalePattern.setProperty ("stepCount", 5, nullptr);
    staleStep.setProperty ("index", 3, nullptr);
    staleStep.setProperty ("note", 30, nullptr);
    stalePattern.appendChild (staleStep, nullptr);
    tree.appendChild (staleMacros, nullptr);
    tree.appendChild (stalePattern, nullptr);

    loadState (*processor, packTree (tree));
    ASSERT_EQ (processor->getMacroName (0), "GROW");
    ASSERT_EQ (processor->getPatternLength(), 16);
    // With two copies in the tree, an edit could land in one and the next load read the other.
    // Editing, saving and reopening covers that whole path, and the count at the end shows that
    // the second copies are gone from the save.
    processor->setMacroName (0, "EDITED");
    processor->setPatternLength (24);
    processor->setPatternStep (3, 43, false, false, 0.8f);

    const auto saved = saveState (*processor);
    QuarlowAudioProcessor reopened;
    loadState (reopened, saved);
    EXPECT_EQ (reopened.getMacroName (0), "EDITED");
    EXPECT_EQ (reopened.getPatternLength(), 24);
    EXPECT_EQ (reopened.getPatternStepNote (3), 43);
    const auto savedTree = juce::ValueTree::fromXml (*juce::AudioProcessor::getXmlFromBinary (saved.getData(), static_cast<int> (saved.getSize())));
    for (const char* type : { "MACROS", "PATTERN" })
    {
        int count = 0;
        for (const auto& child : savedTree)
            count += child.hasType (type) ? 1 : 0;
        EXPECT_EQ (count, 1) << type;
    }
}

TEST_F (State, LoadingResetsNotesAtTheNextBlock)
{
    runBlockWith (juce::MidiMessage::noteOn (1, 40, 0.8f));
    ASSERT_EQ (currentNote(), 40);
    // Loading its own state changes no value, so what ends note 40 is the reset that a load asks
    // for. The next block has to carry out that reset before it takes queued notes; the other way
    // round 47 would be cut off as well.
    loadState (*processor, saveState (*processor));
    processor->queueNoteOn (47, 0.8f); // queued after the load: still sounds
    runBlock();
    EXPECT_EQ (currentNote(), 47);
    EXPECT_FALSE (isHeld (40));
}

// A learnt controller moves its parameter on the audio thread at once and reaches the host at the
// next tick. A load in between replaces the sound that the controller moved: the tick must not
// then write the controller's old value over the loaded one. A controller moved after the load
// still does.
TEST_F (State, AControllerMovedJustBeforeALoadLeavesTheLoadedValue)
{
    processor->beginMidiLearn ("filterCutoff");
    runBlockWith (juce::MidiMessage::controllerEvent (1, 71, 10));
    processor->passControllerValuesToHost();
    // Set after the tick, so the state, the preset and the snapshot taken below hold 812, and the
    // controller's earlier move is no longer waiting.
    setParameter ("filterCutoff", 812.0f);
    const auto state = saveState (*processor);
    const auto preset = processor->createPresetXml();
    const auto sound = processor->captureSound();

    struct Row
    {
        const char* name;
        std::function<void()> load;
    };
    const Row rows[] = {
        { "host state", [&] { loadState (*processor, state); } },
        { "preset", [&] { processor->applyPresetXml (*preset, false); } },
        { "snapshot recall", [&] { processor->recallSound (sound); } },
    };
    auto* cutoff = processor->apvts.getParameter ("filterCutoff");
    for (const auto& row : rows)
    {
        // Controller value 120 moves the cutoff on the audio side and is left waiting. The load
        // comes next and the tick last: a move that outlived the load would now replace 812 with
        // the cutoff for 120/127.
        runBlockWith (juce::MidiMessage::controllerEvent (1, 71, 120));
        row.load();
        processor->passControllerValuesToHost();
        // Three readings follow: the raw value the audio uses, the parameter the host sees and the
        // tree a save is made from. One of them can be right while another still holds the
        // controller's move.
        EXPECT_NEAR (plainValue ("filterCutoff"), 812.0f, 0.01f) << row.name;
        EXPECT_NEAR (cutoff->convertFrom0to1 (cutoff->getValue()), 812.0f, 0.01f) << row.name;
        const auto saved = processor->apvts.copyState();
        EXPECT_NEAR (static_cast<float> (presets::findStateParam (saved, "filterCutoff").getProperty ("value")), 812.0f, 0.01f)
            << row.name;

        // Controller value 0 maps to exactly 0.0, far from 812. Its arrival shows that the load
        // dropped the waiting move but kept the mapping itself.
        runBlockWith (juce::MidiMessage::controllerEvent (1, 71, 0));
        processor->passControllerValuesToHost();
        EXPECT_FLOAT_EQ (cutoff->getValue(), 0.0f) << row.name << ": a later move still reaches the host";
    }
}

// A learnt controller moves its parameter on the audio thread at once; the host and the parameter
// tree hear of it only at the next tick. A save in between must keep the value the sound plays,
// must not tell the host anything itself, and the tick must still tell it.
TEST_F (State, ASaveJustAfterALearntControllerMovedKeepsTheMove)
{
    // Counts the notices for one parameter, so changes of others can't disturb the expected 0 and
    // 1.
    struct HostChanges final : juce::AudioProcessorListener
    {
        explicit HostChanges (int watched) : index (watched) {}
        void audioProcessorParameterChanged (juce::AudioProcessor*, int i, float) override { changes += i == index ? 1 : 0; }
        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
        int index = -1, changes = 0;
    };
    struct Row
    {
        const char* name;
        std::function<float (QuarlowAudioProcessor&)> saveAndReopen; // the reopened cutoff
    };
    // Each row saves from the running processor and reads the cutoff in a new one. The saving
    // instance would show the right raw value even if the save had missed it.
    const Row rows[] = {
        { "host state", [] (QuarlowAudioProcessor& p) {
             const auto state = saveState (p);
             QuarlowAudioProcessor reopened;
             loadState (reopened, state);
             return reopened.apvts.getRawParameterValue ("filterCutoff")->load();
         } },
        { "preset", [] (QuarlowAudioProcessor& p) {
             const auto preset = p.createPresetXml();
             QuarlowAudioProcessor reopened;
             reopened.applyPresetXml (*preset, false);
             return reopened.apvts.getRawParameterValue ("filterCutoff")->load();
         } },
    };

    processor->beginMidiLearn ("filterCutoff");
    auto* cutoff = processor->apvts.getParameter ("filterCutoff");
    // The controller's range is spread over 0 to 1, so 100 gives 100/127, about 0.787, which the
    // parameter's own range then turns into a cutoff.
    const float moved = cutoff->convertFrom0to1 (100.0f / 127.0f);
    for (const auto& row : rows)
    {
        // First makes the raw value, the host and the tree agree on controller value 10. A save
        // that took the tree's value without bringing it up to date would then give the cutoff for
        // 10/127 and fail the comparison with moved.
        runBlockWith (juce::MidiMessage::controllerEvent (1, 71, 10));
        processor->passControllerValuesToHost();
        processor->apvts.copyState(); // the tree's own timer takes the value in, as it would by now

        HostChanges host (processor->findParameterIndex ("filterCutoff"));
        // Added after the first tick, so the notice that tick gives is not counted.
        processor->addListener (&host);
        runBlockWith (juce::MidiMessage::controllerEvent (1, 71, 100));
        ASSERT_NEAR (plainValue ("filterCutoff"), moved, 0.01f) << row.name << ": the sound plays the move";
        EXPECT_NEAR (row.saveAndReopen (*processor), moved, 0.01f) << row.name;
        EXPECT_EQ (host.changes, 0) << row.name << ": the save itself tells the host nothing";

        // If the save marked the move as passed on, the count would stay at 0 here and the host
        // would be left with the cutoff for 10/127.
        processor->passControllerValuesToHost();
        processor->removeListener (&host);
        EXPECT_EQ (host.changes, 1) << row.name << ": the tick still tells the host";
        EXPECT_NEAR (cutoff->getValue(), 100.0f / 127.0f, 1.0e-5f) << row.name;
    }
}

using Presets = ProcessorFixture;

TEST_F (Presets, AParameterAbsentFromAPresetTakesItsDefault)
{
    // Preset A moves three parameters and B gives a value for the drive alone. If absent entries
    // were simply skipped, A's cutoff of 300 and resonance of 0.7 would go on sounding under B.
    const auto presetA = treeWith ({ { "drive", 12.0 }, { "filterCutoff", 300.0 }, { "filterReso", 0.7 } }).createXml();
    // The resonance is named without its value: absent all the same.
    auto treeB = treeWith ({ { "drive", 6.0 }, { "filterReso", 0.0 } });
    presets::findStateParam (treeB, "filterReso").removeProperty ("value", nullptr);
    const auto presetB = treeB.createXml();

    processor->applyPresetXml (*presetA, false);
    processor->applyPresetXml (*presetB, false);
    // B loaded on its own is the measure. Comparing the saved bytes also covers the parameters
    // this test does not name.
    QuarlowAudioProcessor fresh;
    fresh.applyPresetXml (*presetB, false);

    EXPECT_EQ (saveState (*processor), saveState (fresh)) << "A then B sounds as B alone";
    EXPECT_FLOAT_EQ (plainValue ("filterCutoff"), 20000.0f);
    EXPECT_FLOAT_EQ (plainValue ("filterReso"), 0.0f);
    EXPECT_FLOAT_EQ (plainValue ("character"), 0.0f) << "an unversioned preset keeps its pre-character sound";
}

TEST_F (Presets, LoadingZeroesMacrosEverywhereAndLeavesTheSoundClean)
{
    // Macros are counted from 0 here, so index 1 is the parameter macro2Value. It stands at 0.7
    // and the preset stores 0.9, so the 0 expected below can be neither the old value nor the
    // stored one.
    processor->setMacroValue (1, 0.7f, 1);
    processor->passControllerValuesToHost();
    const auto preset = treeWith ({ { "macro2Value", 0.9 } }).createXml();
    processor->applyPresetXml (*preset, false);

    // The macro is read in four places: its own getter, the raw value, the host's parameter and
    // the tree. A value left behind in one of them could return at a later tick or save.
    EXPECT_EQ (processor->getMacroValue (1), 0.0f);
    EXPECT_EQ (plainValue ("macro2Value"), 0.0f);
    EXPECT_EQ (processor->apvts.getParameter ("macro2Value")->getValue(), 0.0f);
    const auto tree = processor->apvts.copyState();
    EXPECT_EQ (static_cast<float> (presets::findStateParam (tree, "macro2Value").getProperty ("value")), 0.0f);
    EXPECT_EQ (processor->getMacroName (0), "GROW") << "no MACROS: the defaults";
    EXPECT_FALSE (processor->presetDirty.load());

    // The dirty mark step by step: a parameter edit sets it, a new name alone leaves it set, and a
    // name given together with a source clears it.
    setParameter ("drive", 2.0f);
    EXPECT_TRUE (processor->presetDirty.load());
    processor->setPresetName ("Renamed");
    EXPECT_TRUE (processor->presetDirty.load());
    processor->setPresetNameAndSource ("Renamed", "user:/tmp/renamed.xml");
    EXPECT_FALSE (processor->presetDirty.load());
}

TEST_F (Presets, PatternLockKeepsThePatternRootDivisionAndPreview)
{
    processor->setPatternLength (12);
    processor->setPatternStep (0, 36, false, true, 0.8f);
    setParameter ("patternRoot", 48.0f);
    setParameter ("patternSyncDiv", 2.0f);
    processor->setPreviewLoopEnabled (true);

    // The preset differs from the current setup in root, division and pattern length. It also
    // brings a drive of 9, which must arrive: the lock holds back the pattern's part and not the
    // rest of the load.
    auto presetTree = treeWith ({ { "patternRoot", 72.0 }, { "patternSyncDiv", 6.0 }, { "drive", 9.0 } });
    juce::ValueTree pattern ("PATTERN");
    pattern.setProperty ("stepCount", 4, nullptr);
    presetTree.appendChild (pattern, nullptr);
    const auto preset = presetTree.createXml();

    processor->applyPresetXml (*preset, true);
    EXPECT_EQ (processor->getPatternLength(), 12);
    EXPECT_EQ (processor->getPatternStepNote (0), 36);
    EXPECT_EQ (plainValue ("patternRoot"), 48.0f);
    EXPECT_EQ (plainValue ("patternSyncDiv"), 2.0f);
    EXPECT_TRUE (processor->isPreviewLoopEnabled());
    EXPECT_EQ (plainValue ("drive"), 9.0f);
    EXPECT_FALSE (processor->presetDirty.load());

    // The same preset without the lock brings 4 steps and root 72. So the values kept above were
    // kept by the lock, and not because the preset had nothing to offer.
    processor->applyPresetXml (*preset, false);
    EXPECT_EQ (processor->getPatternLength(), 4);
    EXPECT_EQ (plainValue ("patternRoot"), 72.0f);
}

// The pattern lock keeps the pattern even through a damaged preset that carries two patterns.
TEST_F (Presets, PatternLockKeepsThePatternOverAPresetWithTwoPatterns)
{
    processor->setPatternLength (24);
    processor->setPatternStep (3, 43, false, false, 0.8f);
    auto presetTree = treeWith ({ { "drive", 6.0 } });
    // Both patterns differ from the kept one in length and at step 3. Whichever took over would
    // show as 8 steps instead of 24, and as note 50 or 51 instead of 43.
    for (const int note : { 50, 51 })
    {
        juce::ValueTree pattern ("PATTERN"), step ("STEP");
        pattern.setProperty ("stepCount", 8, nullptr);
        step.setProperty ("index", 3, nullptr);
        step.setProperty ("note", note, nullptr);
        pattern.appendChild (step, nullptr);
        presetTree.appendChild (pattern, nullptr);
    }
    ASSERT_TRUE (processor->applyPresetXml (*presetTree.createXml(), true));
    EXPECT_EQ (processor->getPatternLength(), 24);
    EXPECT_EQ (processor->getPatternStepNote (3), 43);
    EXPECT_FLOAT_EQ (plainValue ("drive"), 6.0f);
}

TEST_F (Presets, PatternLockNeverLetsAPresetsRootOrRatePlay)
{
    // An audio block can fall between any two of the load's parameter writes: at each of their
    // notifications the raw root and division are what such a block would play.
    struct RawWatch final : juce::AudioProcessorParameter::Listener
    {
        std::atomic<float>* root = nullptr;
        std::atomic<float>* division = nullptr;
        std::vector<std::pair<float, float>> seen;
        // Called from within the write that caused it, so it sees root and division as they stand
        // between two steps of the load. It records both, whichever parameter changed.
        void parameterValueChanged (int, float) override { seen.emplace_back (root->load(), division->load()); }
        void parameterGestureChanged (int, bool) override {}
    } watch;
    // The pointers have to be set before watch is registered, because the callback reads through
    // them.
    watch.root = processor->apvts.getRawParameterValue ("patternRoot");
    watch.division = processor->apvts.getRawParameterValue ("patternSyncDiv");
    setParameter ("patternRoot", 48.0f);
    setParameter ("patternSyncDiv", 2.0f);

    const auto preset = treeWith ({ { "drive", 6.0 }, { "patternRoot", 72.0 }, { "patternSyncDiv", 6.0 } }).createXml();
    // Listens to the whole list, since a wrong root could also stand while the drive or another
    // parameter is being written. Root and division were set to 48 and 2 before this, so those
    // writes are not recorded.
    for (auto* parameter : processor->getParameters())
        parameter->addListener (&watch);
    ASSERT_TRUE (processor->applyPresetXml (*preset, true));
    // The parameters hold bare pointers to their listeners and outlive watch, a local of this
    // test, so it has to be taken off again.
    for (auto* parameter : processor->getParameters())
        parameter->removeListener (&watch);

    // With nothing recorded, the loop below would check nothing and still pass.
    ASSERT_FALSE (watch.seen.empty());
    for (const auto& [root, division] : watch.seen)
    {
        EXPECT_FLOAT_EQ (root, 48.0f);
        EXPECT_FLOAT_EQ (division, 2.0f);
    }
    EXPECT_FLOAT_EQ (plainValue ("patternRoot"), 48.0f);
    EXPECT_FLOAT_EQ (plainValue ("patternSyncDiv"), 2.0f);
    EXPECT_FLOAT_EQ (plainValue ("drive"), 6.0f);
    // The saved sound says the same.
    const auto state = processor->apvts.copyState();
    EXPECT_DOUBLE_EQ (static_cast<double> (quarlow::presets::findStateParam (state, "patternRoot").getProperty ("value")), 48.0);
    EXPECT_DOUBLE_EQ (static_cast<double> (quarlow::presets::findStateParam (state, "patternSyncDiv").getProperty ("value")), 2.0);
}

TEST_F (Presets, NothingOfTheLoadItselfIsLeftToUndo)
{
    struct Row
    {
        const char* name;
        bool keepPattern;
    };
    // A preset that stores a macro away from rest, and a pattern root and division other than the
    // ones a pattern lock keeps: the load itself moves those parameters after taking the preset.
    auto presetTree = treeWith ({ { "macro2Value", 0.9 }, { "patternRoot", 72.0 }, { "patternSyncDiv", 6.0 } });
    const auto preset = presetTree.createXml();
    for (const auto& row : { Row { "macros back to rest", false }, Row { "pattern lock", true } })
    {
        // Knob moves made before the load, so there is a history for it to clear. On the second
        // pass they also bring root and division back from the 72 and 6 that the first pass
        // loaded.
        setParameter ("patternRoot", 48.0f);
        setParameter ("patternSyncDiv", 2.0f);
        processor->apvts.copyState(); // the knob moves reach the tree and the undo history
        ASSERT_TRUE (processor->undoManager.canUndo()) << row.name;

        processor->applyPresetXml (*preset, row.keepPattern);
        // What the tree's own timer does soon after: the parameters' values reach the tree.
        const auto loaded = processor->apvts.copyState();
        // Asked after copyState on purpose. Values still waiting when the load cleared the history
        // would be recorded by that call, and the load itself would become a step to undo.
        EXPECT_FALSE (processor->undoManager.canUndo()) << row.name;
        processor->undoManager.undo();
        // copyState returns a separate copy, so loaded can't follow a change made by undo.
        // isEquivalentTo compares the contents of the two trees, not whether they are the same
        // object.
        EXPECT_TRUE (processor->apvts.copyState().isEquivalentTo (loaded)) << row.name;
        EXPECT_FALSE (processor->presetDirty.load()) << row.name;
    }
}

TEST_F (State, HostileXmlInAStateIsRejectedWithoutCrashing)
{
    const auto before = saveState (*processor);
    // A parser that calls itself for each open element would need 100000 nested calls for this and
    // could run out of stack.
    juce::String deep;
    for (int i = 0; i < 100000; ++i)
        deep << "<a>";
    // The first text defines an entity in terms of itself, so expanding it would have no end. Both
    // use the right root name, so that check alone can't turn them away.
    const juce::String hostile[] = {
        "<!DOCTYPE PARAMS [<!ENTITY a \"x&a;\">]><PARAMS v=\"&a;\"/>",
        "<PARAMS>" + deep,
    };
    for (const auto& text : hostile)
    {
        // The bytes are made straight from the text, because copyXmlToBinary needs an element that
        // has already been parsed and these texts have none.
        const auto bytes = quarlow::test::binaryStateOfText (text);
        processor->setStateInformation (bytes.data(), static_cast<int> (bytes.size()));
        EXPECT_FALSE (processor->resetPending.load());
    }
    EXPECT_EQ (saveState (*processor), before);
}

using Programs = ProcessorFixture;

TEST_F (Programs, FactoryPresetsAreProgramsAndTheInitPresetIsLoaded)
{
    // The test has loaded nothing by this point, so the source and the clear dirty mark belong to
    // the sound the processor starts with.
    EXPECT_EQ (processor->getPresetSource(), "factory:init_clean.xml");
    EXPECT_FALSE (processor->presetDirty.load());
    const int count = processor->getNumPrograms();
    ASSERT_GE (count, 1);
    if (count > 1) // without the catalogue there is one program, "Init"
    {
        // An index past the end gives an empty name here, whereas setCurrentProgram below moves
        // such an index to the nearest program.
        EXPECT_EQ (processor->getProgramName (count + 1000), "");
    }
    // Both ends are clamped: -3 selects program 0 and 1000 the last one. Choosing a program also
    // leaves the dirty mark clear.
    processor->setCurrentProgram (-3);
    EXPECT_EQ (processor->getCurrentProgram(), 0);
    processor->setCurrentProgram (1000);
    EXPECT_EQ (processor->getCurrentProgram(), count - 1);
    EXPECT_FALSE (processor->presetDirty.load());
}

TEST_F (Presets, ASoundWithALoneSurrogateFromAFileStillSavesAStateAndPresetThatLoad)
{
    // The bytes ED A0 80 (an encoded lone surrogate, as some tools write one) read, but the
    // framework writes the character back as a reference every reader refuses: the host would
    // reopen the project with the default sound, and a preset saved from it would not load.
    const char text[] = "<PARAMS displayName=\"Sub\xed\xa0\x80\"><PARAM id=\"drive\" value=\"7\"/>"
                        "<MACROS><MACRO index=\"0\" name=\"WOB\xed\xa0\x80\"/></MACROS></PARAMS>";
    // The size leaves out the zero that ends the array, which is not part of the file's text.
    const auto preset = quarlow::xml::parseXmlBytes (text, static_cast<int> (sizeof (text) - 1));
    ASSERT_NE (preset, nullptr) << "the preset file reads";
    ASSERT_TRUE (processor->applyPresetXml (*preset, false));
    // Brings in U+D800, the character those bytes decode to, by a second way, as a name handed to
    // the processor. A macro name holds one too, so cleaning the sound's name alone is not enough:
    // a single bad reference makes the whole text unreadable.
    processor->setPresetNameAndSource ("Sub" + juce::String::charToString (0xd800), "user:/tmp/sub.xml");
    ASSERT_FLOAT_EQ (plainValue ("drive"), 7.0f);

    QuarlowAudioProcessor reopened;
    loadState (reopened, saveState (*processor));
    EXPECT_FLOAT_EQ (reopened.apvts.getRawParameterValue ("drive")->load(), 7.0f) << "the project's sound is lost";
    // U+FFFD, the Unicode replacement character, takes the place of the lone surrogate, and the
    // rest of the name is kept.
    EXPECT_EQ (reopened.getPresetName(), "Sub" + juce::String::charToString (0xfffd));

    const auto saved = processor->createPresetXml();
    ASSERT_NE (saved, nullptr);
    const auto bytes = saved->toString();
    // Parses the written text and does not look at the element, because the character causes
    // trouble only once it has been written out as a reference.
    EXPECT_NE (quarlow::xml::parseXmlText (bytes), nullptr) << "a preset saved from the sound reads back";
}
