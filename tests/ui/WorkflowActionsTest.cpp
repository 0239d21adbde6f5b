#include "FileSizeLimit.h"
#include "MatrixTestSupport.h"
#include "TempHome.h"
#include "processor/presets/FactoryPresetFiles.h"
#include "support/UndoHistory.h"
#include "ui/ParameterAccess.h"
#include "ui/WorkflowActions.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
using quarlow::test::HostGestureLog;
using quarlow::test::plainValue;
using quarlow::test::setPlain;
using quarlow::ui::WorkflowActions;

TEST (WorkflowActions, MorphRunsFromAToBAndClampsTheAmount)
{
    QuarlowAudioProcessor processor;
    setPlain (processor, "filterCutoff", 200.0f);
    WorkflowActions workflow (processor, 1u);
    setPlain (processor, "filterCutoff", 2000.0f);
    workflow.captureSnapshot (false);

    for (const auto& [amount, expected] : { std::pair { 0.5f, 1100.0f }, { 1.0f, 2000.0f }, { 1.7f, 2000.0f }, { -0.3f, 200.0f } })
    {
        SCOPED_TRACE (amount);
        HostGestureLog log (processor);
        EXPECT_TRUE (workflow.morphSnapshots (amount));
        EXPECT_NEAR (plainValue (processor, "filterCutoff"), expected, expected * 1.0e-3f);
        EXPECT_TRUE (log.balanced()) << log.describe();
    }
}

TEST (WorkflowActions, RandomiserKeepsToItsRangesAndSections)
{
    QuarlowAudioProcessor processor;
    setPlain (processor, "mod1Target1Depth", 0.3f);
    WorkflowActions workflow (processor, 1u);

    HostGestureLog refused (processor);
    EXPECT_FALSE (workflow.randomiseSection ("Osc"));
    EXPECT_FALSE (workflow.randomiseSection (""));
    EXPECT_EQ (refused.totalChanges(), 0);

    bool slotDepthsMoved = false;
    for (int run = 0; run < 100; ++run)
    {
        HostGestureLog log (processor);
        ASSERT_TRUE (workflow.randomiseSection ("full"));
        EXPECT_TRUE (log.balanced()) << log.describe();
        const float cutoff = plainValue (processor, "filterCutoff");
        EXPECT_GE (cutoff, 119.9f);
        EXPECT_LE (cutoff, 12000.1f);
        const float mix = plainValue (processor, "driveMix");
        EXPECT_GE (mix, 0.449f);
        EXPECT_LE (mix, 1.0f);
        for (int slot = 2; slot <= 8; ++slot)
        {
            const float depth = plainValue (processor, "mod" + juce::String (slot) + "Target1Depth");
            EXPECT_LE (std::abs (depth), 0.5f + 1.0e-4f);
            slotDepthsMoved = slotDepthsMoved || std::abs (depth) > 0.01f;
        }
        EXPECT_NEAR (plainValue (processor, "mod1Target1Depth"), 0.3f, 1.0e-5f);
    }
    EXPECT_TRUE (slotDepthsMoved);

    // The same seed draws the same sound.
    QuarlowAudioProcessor other;
    WorkflowActions again (other, 1u);
    WorkflowActions first (processor, 1u);
    first.randomiseSection ("filter");
    again.randomiseSection ("filter");
    EXPECT_EQ (plainValue (processor, "filterCutoff"), plainValue (other, "filterCutoff"));
}

// "Movement" writes whole routes or none: a depth alone, on a slot without a source or a
// destination, is a half-made row on the Matrix page and moves nothing.
TEST (WorkflowActions, MovementWritesOnlyWholeRoutes)
{
    using quarlow::ui::choiceIndex;
    using quarlow::ui::getParameterValue;
    const auto id = [] (const char* pattern, int slot) { return juce::String (pattern).replace ("#", juce::String (slot)); };
    const auto lfoMovesSomething = [&] (QuarlowAudioProcessor& p)
    {
        for (int slot = 1; slot <= 8; ++slot)
            if (choiceIndex (p.apvts, id ("mod#Source", slot)) == quarlow::test::lfoSource)
                for (int target = 1; target <= 8; ++target)
                    if (choiceIndex (p.apvts, id ("mod#Target", slot) + juce::String (target) + "Dest") > 0
                        && std::abs (getParameterValue (p.apvts, id ("mod#Target", slot) + juce::String (target) + "Depth")) >= 0.049f)
                        return true;
        return false;
    };

    // The fresh sound: velocity to amp in slot 1, the rest unused. Each draw leaves slot 1 as
    // it was, no partial row, and LFO 1 moving one destination through one whole route.
    QuarlowAudioProcessor processor;
    for (std::uint32_t seed = 0; seed < 200; ++seed)
    {
        SCOPED_TRACE (seed);
        for (int slot = 2; slot <= 8; ++slot) // back to the fresh sound's unused slots
            for (const auto& matrixId : { id ("mod#Source", slot), id ("mod#Target1Dest", slot), id ("mod#Target1Depth", slot) })
                if (plainValue (processor, matrixId) != 0.0f)
                    setPlain (processor, matrixId, 0.0f);
        WorkflowActions workflow (processor, seed);
        ASSERT_TRUE (workflow.randomiseSection ("movement"));
        ASSERT_EQ (quarlow::test::partialRouteRows (processor), 0);
        EXPECT_TRUE (lfoMovesSomething (processor));
        EXPECT_NEAR (plainValue (processor, "mod1Target1Depth"), 0.5f, 1.0e-5f);
        int routedSlots = 0;
        for (int slot = 2; slot <= 8; ++slot)
            routedSlots += choiceIndex (processor.apvts, id ("mod#Source", slot)) > 0 ? 1 : 0;
        EXPECT_EQ (routedSlots, 1);
    }

    // A sound whose slots are in use: whole routes take a new depth, half-made rows and
    // unfinished slots stay exactly as they were, and with no free slot nothing is added.
    quarlow::test::ClearedMatrix m;
    auto& p = m.processor;
    for (int slot = 1; slot <= 8; ++slot)
        setPlain (p, id ("mod#Source", slot), 2.0f + (float) slot); // key, wheel, ...: no LFO 1
    setPlain (p, "mod2Target1Dest", (float) m.cutoff);  // whole once it has a depth
    setPlain (p, "mod3Target2Dest", (float) m.reso);    // routes through its second target only
    setPlain (p, "mod3Target2Depth", 0.4f);
    setPlain (p, "mod4Target1Depth", 0.3f);             // a depth without a destination: partial
    const auto before = m.matrixValues();
    const int partialBefore = quarlow::test::partialRouteRows (p);
    WorkflowActions workflow (p, 7u);
    ASSERT_TRUE (workflow.randomiseSection ("movement"));
    auto after = m.matrixValues();
    EXPECT_GE (std::abs (after["mod2Target1Depth"]), 0.049f);
    EXPECT_LE (std::abs (after["mod2Target1Depth"]), 0.5f);
    EXPECT_EQ (quarlow::test::partialRouteRows (p), partialBefore - 1); // slot 2 became whole
    after["mod2Target1Depth"] = before.at ("mod2Target1Depth");
    EXPECT_TRUE (after == before);
}

TEST (WorkflowActions, RecallBringsBackTheWholeSound)
{
    QuarlowAudioProcessor processor;
    processor.setMacroName (0, "Growl");
    processor.setPatternStep (3, 48, false, true, 0.9f);
    const auto before = processor.createPresetXml()->toString();
    WorkflowActions workflow (processor, 1u);

    workflow.randomiseSection ("full");
    processor.setMacroName (0, "Renamed");
    processor.setPatternStep (3, 60, true, false, 0.2f);
    processor.setMacroValue (1, 0.7f, 1);
    ASSERT_NE (processor.createPresetXml()->toString(), before);
    EXPECT_TRUE (workflow.canUndo());

    HostGestureLog log (processor);
    EXPECT_TRUE (workflow.recallSnapshot (true));
    EXPECT_EQ (processor.createPresetXml()->toString(), before);
    EXPECT_EQ (processor.getMacroName (0), "Growl");
    EXPECT_EQ (processor.getPatternStepNote (3), 48);
    EXPECT_EQ (processor.getMacroValue (1), 0.0f);
    EXPECT_FALSE (workflow.canUndo());
    EXPECT_TRUE (log.balanced()) << log.describe();
    EXPECT_GT (log.of ("filterCutoff").begins, 0);
    EXPECT_TRUE (processor.presetDirty.load());

    // B was taken at the same moment and recalling it again moves nothing.
    HostGestureLog quiet (processor);
    EXPECT_TRUE (workflow.recallSnapshot (false));
    EXPECT_EQ (quiet.totalChanges(), 0);

    // A tree that is no sound of this synth changes nothing.
    EXPECT_FALSE (processor.recallSound (juce::ValueTree ("OTHER")));
    EXPECT_FALSE (processor.recallSound ({}));
    EXPECT_EQ (processor.createPresetXml()->toString(), before);
}

// The sound a preview lends (cutoff 333, step note 64), after which the user's own sound is
// cutoff 2000 and step note 40.
auto soundToLendBeforeTheUsersOwn (QuarlowAudioProcessor& processor)
{
    setPlain (processor, "filterCutoff", 333.0f);
    processor.setPatternStep (0, 64, false, false, 0.7f);
    auto lent = processor.createPresetXml();
    setPlain (processor, "filterCutoff", 2000.0f);
    processor.setPatternStep (0, 40, false, false, 0.7f);
    return lent;
}

TEST (WorkflowActions, ACaptureDuringAPreviewTakesTheUsersSound)
{
    QuarlowAudioProcessor processor;
    const auto lent = soundToLendBeforeTheUsersOwn (processor);
    WorkflowActions workflow (processor, 1u);
    const int audition = processor.beginAudition (*lent);
    ASSERT_NE (audition, 0);
    ASSERT_NEAR (plainValue (processor, "filterCutoff"), 333.0f, 0.5f);

    workflow.captureSnapshot (true);
    processor.endAudition (audition);
    setPlain (processor, "filterCutoff", 500.0f);
    processor.setPatternStep (0, 52, false, false, 0.7f);

    EXPECT_TRUE (workflow.recallSnapshot (true));
    EXPECT_NEAR (plainValue (processor, "filterCutoff"), 2000.0f, 1.0f);
    EXPECT_EQ (processor.getPatternStepNote (0), 40);
}

TEST (WorkflowActions, ARecallDuringAPreviewStaysWhenThePreviewEnds)
{
    QuarlowAudioProcessor processor;
    const auto lent = soundToLendBeforeTheUsersOwn (processor);
    WorkflowActions workflow (processor, 1u);
    workflow.captureSnapshot (false); // B: cutoff 2000, step note 40
    setPlain (processor, "filterCutoff", 800.0f);
    processor.setPatternStep (0, 52, false, false, 0.7f);

    const int audition = processor.beginAudition (*lent);
    ASSERT_NE (audition, 0);
    EXPECT_TRUE (workflow.recallSnapshot (false));
    EXPECT_FALSE (processor.isAuditionRunning (audition)) << "the recalled sound replaces the lent one";
    processor.endAudition (audition);

    EXPECT_NEAR (plainValue (processor, "filterCutoff"), 2000.0f, 1.0f);
    EXPECT_EQ (processor.getPatternStepNote (0), 40);
}

TEST (WorkflowActions, ARecallDuringAPreviewMarksThePresetUnsavedOnlyWhenTheUsersSoundChanges)
{
    // The preset is unsaved when the recall changed the musician's own sound, whatever sound the
    // preview had lent the parameters meanwhile.
    for (const bool changed : { false, true })
    {
        SCOPED_TRACE (changed ? "a snapshot of another sound" : "a snapshot of the user's sound");
        QuarlowAudioProcessor processor;
        const auto lent = soundToLendBeforeTheUsersOwn (processor); // then the user's cutoff 2000
        WorkflowActions workflow (processor, 1u);                   // A: cutoff 2000
        if (changed)
        {
            setPlain (processor, "filterCutoff", 700.0f);
            workflow.captureSnapshot (true);
            setPlain (processor, "filterCutoff", 2000.0f);
        }
        processor.presetDirty.store (false);

        const int audition = processor.beginAudition (*lent);
        ASSERT_NE (audition, 0);
        EXPECT_TRUE (workflow.recallSnapshot (true));
        EXPECT_EQ (processor.presetDirty.load(), changed);
        EXPECT_NEAR (plainValue (processor, "filterCutoff"), changed ? 700.0f : 2000.0f, 1.0f);
    }
}

TEST (WorkflowActions, ARandomiseOrMorphDuringAPreviewChangesTheUsersSound)
{
    // Chosen from the header while the browser previews another preset: the action works on the
    // musician's own sound and stays when the preview ends, marked unsaved and undoable.
    struct Case
    {
        const char* name;
        std::function<bool (WorkflowActions&)> action;
    };
    const Case cases[] { { "randomise", [] (WorkflowActions& w) { return w.randomiseSection ("filter"); } },
                         { "morph", [] (WorkflowActions& w) { return w.morphSnapshots (0.5f); } } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        QuarlowAudioProcessor processor;
        const auto lent = soundToLendBeforeTheUsersOwn (processor); // then the user's cutoff 2000
        WorkflowActions workflow (processor, 1u);                   // A: cutoff 2000
        setPlain (processor, "filterCutoff", 4000.0f);
        workflow.captureSnapshot (false); // B: cutoff 4000
        setPlain (processor, "filterCutoff", 2000.0f);
        processor.undoSteps.recordPendingEdits();
        processor.presetDirty.store (false);

        const int audition = processor.beginAudition (*lent);
        ASSERT_NE (audition, 0);
        ASSERT_TRUE (c.action (workflow));
        const float changed = plainValue (processor, "filterCutoff");
        EXPECT_GT (std::abs (changed - 2000.0f), 1.0f);
        processor.endAudition (audition);

        EXPECT_NEAR (plainValue (processor, "filterCutoff"), changed, 0.5f) << "the action survives the preview's end";
        EXPECT_EQ (processor.getPatternStepNote (0), 40);
        EXPECT_TRUE (processor.presetDirty.load());
        ASSERT_TRUE (workflow.undo());
        EXPECT_NEAR (plainValue (processor, "filterCutoff"), 2000.0f, 1.0f);
    }
}

TEST (WorkflowActions, UndoAndRedoDuringAPreviewActOnTheUsersSoundAtOnce)
{
    // Pressed while the browser previews another preset, the keys work on the user's own sound:
    // the preview ends and the step is heard now, not silently when the preview ends.
    QuarlowAudioProcessor processor;
    const auto lent = soundToLendBeforeTheUsersOwn (processor); // then the user's cutoff 2000
    WorkflowActions workflow (processor, 1u);
    processor.apvts.copyState();
    processor.undoManager.beginNewTransaction();
    setPlain (processor, "filterCutoff", 900.0f);
    processor.apvts.copyState();

    for (const bool redo : { false, true })
    {
        SCOPED_TRACE (redo ? "redo" : "undo");
        const int audition = processor.beginAudition (*lent);
        ASSERT_NE (audition, 0);
        ASSERT_TRUE (redo ? workflow.redo() : workflow.undo());
        EXPECT_FALSE (processor.isAuditionRunning (audition));
        EXPECT_NEAR (plainValue (processor, "filterCutoff"), redo ? 900.0f : 2000.0f, 1.0f);
        EXPECT_EQ (processor.getPatternStepNote (0), 40);
    }
}

// During a preview the header's master gain and tempo chips still take edits. They go with the
// lent sound, and the steps they left in the history change nothing of the user's sound: undo
// and redo pass over them to the user's own edits instead of doing nothing.
TEST (WorkflowActions, UndoAndRedoPassOverStepsThatAPreviewsSoundLeft)
{
    const auto gainGesture = [] (QuarlowAudioProcessor& p) { quarlow::test::gesture (p, "outputGain", { -10.0f, -20.0f }); };
    // A chip's own binding begins a transaction of its own besides the gesture.
    const auto tempoChip = [] (QuarlowAudioProcessor& p)
    {
        p.undoManager.beginNewTransaction();
        quarlow::test::gesture (p, "lfoSyncBpm", { 90.0f });
    };
    struct Case
    {
        const char* name;
        std::function<void (QuarlowAudioProcessor&)> lentEdits;
    };
    const Case cases[] = {
        { "a gesture on the master gain", gainGesture },
        { "a chip's edit", tempoChip },
        { "both", [&] (QuarlowAudioProcessor& p) { gainGesture (p); p.undoSteps.recordPendingEdits(); tempoChip (p); } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        QuarlowAudioProcessor processor;
        WorkflowActions workflow (processor, 1u);
        const float drive = plainValue (processor, "drive");
        const float gain = plainValue (processor, "outputGain");
        const float tempo = plainValue (processor, "lfoSyncBpm");
        quarlow::ui::setParameterValue (processor.apvts, "drive", 9.0f);
        processor.undoSteps.recordPendingEdits(); // the gesture's end, handled

        const auto lent = quarlow::presets::loadFactoryPresetXml ("reese_classic.xml");
        ASSERT_NE (lent, nullptr);
        const int audition = processor.beginAudition (*lent);
        ASSERT_NE (audition, 0);
        c.lentEdits (processor);
        processor.undoSteps.recordPendingEdits();
        processor.endAudition (audition);
        ASSERT_NEAR (plainValue (processor, "outputGain"), gain, 1.0e-3f);

        for (const bool redo : { false, true, false })
        {
            SCOPED_TRACE (redo ? "redo" : "undo");
            ASSERT_TRUE (redo ? workflow.redo() : workflow.undo());
            EXPECT_NEAR (plainValue (processor, "drive"), redo ? 9.0f : drive, 1.0e-4f);
            EXPECT_NEAR (plainValue (processor, "outputGain"), gain, 1.0e-3f);
            EXPECT_NEAR (plainValue (processor, "lfoSyncBpm"), tempo, 1.0e-3f);
        }
        EXPECT_FALSE (workflow.undo()) << "nothing of the user's left to undo";
        EXPECT_NEAR (plainValue (processor, "drive"), drive, 1.0e-4f);
    }
}

TEST (WorkflowActions, UndoRightAfterAnEditTakesBackThatEdit)
{
    // A knob attachment's edit: a new transaction at the gesture's start, then the value; the
    // tree takes the value into the undo history only on its timer's next flush.
    const auto edit = [] (QuarlowAudioProcessor& p, const char* id, float value)
    {
        p.undoManager.beginNewTransaction();
        auto* parameter = p.apvts.getParameter (id);
        parameter->beginChangeGesture();
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
        parameter->endChangeGesture();
    };

    QuarlowAudioProcessor processor;
    WorkflowActions workflow (processor, 1u);
    const float drive = plainValue (processor, "drive");
    edit (processor, "filterCutoff", 500.0f);
    processor.apvts.copyState(); // the timer ran after this edit
    edit (processor, "drive", 9.0f);

    ASSERT_TRUE (workflow.undo());
    EXPECT_NEAR (plainValue (processor, "drive"), drive, 1.0e-4f);
    EXPECT_NEAR (plainValue (processor, "filterCutoff"), 500.0f, 0.5f);
    processor.apvts.copyState();
    EXPECT_NEAR (plainValue (processor, "drive"), drive, 1.0e-4f) << "the next flush brings nothing back";
    ASSERT_TRUE (workflow.redo());
    EXPECT_NEAR (plainValue (processor, "drive"), 9.0f, 1.0e-4f);
}

TEST (WorkflowActions, UndoStepsBackOneActionAtATime)
{
    QuarlowAudioProcessor processor;
    WorkflowActions workflow (processor, 7u);
    EXPECT_FALSE (workflow.undo());
    EXPECT_FALSE (workflow.redo());

    const float cutoff = plainValue (processor, "filterCutoff");
    const float drive = plainValue (processor, "drive");
    workflow.randomiseSection ("filter");
    const float randomCutoff = plainValue (processor, "filterCutoff");
    workflow.randomiseSection ("drive");
    ASSERT_TRUE (workflow.undo());
    EXPECT_NEAR (plainValue (processor, "drive"), drive, 1.0e-4f);
    EXPECT_NEAR (plainValue (processor, "filterCutoff"), randomCutoff, 1.0e-2f);
    ASSERT_TRUE (workflow.undo());
    EXPECT_NEAR (plainValue (processor, "filterCutoff"), cutoff, 1.0e-2f);
    EXPECT_TRUE (workflow.canRedo());
    EXPECT_TRUE (workflow.redo());
    EXPECT_NEAR (plainValue (processor, "filterCutoff"), randomCutoff, 1.0e-2f);
}

TEST (WorkflowActions, ThemesFolderIsMadeOnceWithItsTemplate)
{
    quarlow::test::TempHome home;
    const auto folder = WorkflowActions::ensureThemesFolder ("{\"a\":1}");
    const auto templateFile = folder.getChildFile ("custom-theme-template.json");
    EXPECT_TRUE (folder.isDirectory());
    EXPECT_EQ (folder.getParentDirectory().getFileName(), "Quarlow");
    EXPECT_EQ (templateFile.loadFileAsString(), "{\"a\":1}");

    templateFile.deleteFile();
    WorkflowActions::ensureThemesFolder ("{\"b\":2}");
    EXPECT_FALSE (templateFile.exists()); // a folder that is there is left alone

    folder.deleteRecursively();
    folder.replaceWithText ("not a folder");
    EXPECT_EQ (WorkflowActions::ensureThemesFolder ("{}"), folder);
    EXPECT_EQ (folder.loadFileAsString(), "not a folder");
}

TEST (WorkflowActions, ThemesFolderGetsNoTemplateCutShortByAFullDisk)
{
    quarlow::test::TempHome home;
    const auto text = "{\"name\":\"" + juce::String::repeatedString ("Custom ", 100) + "\"}";
    juce::File folder;
    {
        const quarlow::test::FileSizeLimit limit (16);
        folder = WorkflowActions::ensureThemesFolder (text);
    }
    EXPECT_TRUE (folder.isDirectory());
    // No half of a theme file that would no longer read.
    EXPECT_FALSE (folder.getChildFile ("custom-theme-template.json").exists());
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"), 0);
}
} // namespace

namespace
{
// The master gain's stored -8.3 dB (as in the init sound, and a few values of every factory
// preset) is not a value its 0..1 range lands on exactly: stepping back to it must be a plain step.
TEST (WorkflowActions, UndoBackToAStoredValueKeepsTheStepsAroundIt)
{
    for (const bool thenRedo : { false, true })
    {
        SCOPED_TRACE (thenRedo ? "undo, redo" : "undo, undo");
        QuarlowAudioProcessor processor;
        WorkflowActions workflow (processor, 1u);
        const float drive = plainValue (processor, "drive");
        const float gain = plainValue (processor, "outputGain");
        quarlow::ui::setParameterValue (processor.apvts, "drive", 9.0f);
        processor.undoSteps.recordPendingEdits(); // the gesture's end, handled
        quarlow::ui::setParameterValue (processor.apvts, "outputGain", -3.0f);
        processor.undoSteps.recordPendingEdits();

        ASSERT_TRUE (workflow.undo());
        EXPECT_NEAR (plainValue (processor, "outputGain"), gain, 1.0e-3f);
        processor.apvts.copyState(); // the tree's timer runs meanwhile
        if (thenRedo)
        {
            EXPECT_TRUE (workflow.canRedo());
            EXPECT_TRUE (workflow.redo());
            EXPECT_NEAR (plainValue (processor, "outputGain"), -3.0f, 1.0e-3f);
        }
        else
        {
            ASSERT_TRUE (workflow.undo());
            EXPECT_NEAR (plainValue (processor, "drive"), drive, 1.0e-4f) << "the second undo takes back the edit before";
        }
    }
}
} // namespace
