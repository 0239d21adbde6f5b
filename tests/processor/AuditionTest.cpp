// Auditions lend another sound to the parameters and give the user's back exactly: parameter
// values, undo history, dirty flag, preset name and source, macros and pattern.
#include "processor/presets/FactoryPresetFiles.h"
#include "ProcessorFixture.h"
#include "support/StateBytes.h"
#include "support/UndoHistory.h"

#include <functional>

namespace quarlow::test
{
namespace
{
class Audition : public ProcessorFixture
{
protected:
    // An undoable edit as a knob attachment makes one: a new transaction, then the tree write.
    void editUndoably (const juce::String& id, float plainValue, const juce::String& name)
    {
        processor->undoManager.beginNewTransaction (name);
        auto child = processor->apvts.state.getChildWithProperty ("id", id);
        ASSERT_TRUE (child.isValid()) << id;
        child.setProperty ("value", plainValue, &processor->undoManager);
    }

    juce::StringArray undoDescriptions() const { return processor->undoManager.getUndoDescriptions(); }

    // Every parameter's tree value equals its raw value: the framework's deferred write-back of
    // parameter values into the tree (an undoable action) then has nothing to write.
    void expectTreeMatchesParameters()
    {
        for (auto* parameter : processor->getRangedParameters())
        {
            const auto child = processor->apvts.state.getChildWithProperty ("id", parameter->getParameterID());
            EXPECT_EQ (static_cast<float> (child.getProperty ("value")), plainValue (parameter->getParameterID()))
                << parameter->getParameterID();
        }
    }

    std::unique_ptr<juce::XmlElement> candidate (const char* fileName = "reese_classic.xml")
    {
        auto xml = presets::loadFactoryPresetXml (fileName);
        EXPECT_NE (xml, nullptr);
        return xml;
    }
};
} // namespace

TEST_F (Audition, GivesBackTheUserSoundWithItsUndoDirtyFlagNameAndSource)
{
    processor->setPresetNameAndSource ("mine", "user:/tmp/mine.xml");
    const float cutoffBefore = plainValue ("filterCutoff");
    editUndoably ("filterCutoff", 321.0f, "Cutoff");
    editUndoably ("drive", 7.0f, "Drive");
    processor->setMacroValue (1, 0.6f, 0);
    processor->setPatternStep (3, 50, true, false, 0.5f);
    ASSERT_TRUE (processor->presetDirty.load());

    const auto before = saveState (*processor);
    const auto descriptions = undoDescriptions();
    const int actionsInTransaction = processor->undoManager.getNumActionsInCurrentTransaction();
    ASSERT_EQ (descriptions.size(), 4) << "the macro's move and the pattern's step are steps of their own";

    const auto xml = candidate();
    const int token = processor->beginAudition (*xml);
    ASSERT_NE (token, 0);
    EXPECT_TRUE (processor->isAuditionRunning (token));
    EXPECT_NE (plainValue ("filterCutoff"), 321.0f);
    EXPECT_EQ (processor->getMacroValue (1), 0.0f);
    EXPECT_EQ (processor->getPatternStepNote (3), -1);
    // While it runs: a host save stores the user's sound; nothing of the user's bookkeeping moved.
    EXPECT_EQ (saveState (*processor), before);
    EXPECT_EQ (undoDescriptions(), descriptions);
    EXPECT_TRUE (processor->presetDirty.load());
    EXPECT_EQ (processor->getPresetName(), "mine");
    EXPECT_EQ (processor->getPresetSource(), "user:/tmp/mine.xml");
    expectTreeMatchesParameters();

    processor->endAudition (token);
    EXPECT_FALSE (processor->isAuditionRunning (token));
    EXPECT_EQ (saveState (*processor), before);
    EXPECT_EQ (undoDescriptions(), descriptions);
    EXPECT_EQ (processor->undoManager.getNumActionsInCurrentTransaction(), actionsInTransaction);
    EXPECT_TRUE (processor->presetDirty.load());
    EXPECT_FLOAT_EQ (processor->getMacroValue (1), 0.6f);
    EXPECT_EQ (processor->getPatternStepNote (3), 50);
    expectTreeMatchesParameters();

    // The history still works on the live sound.
    ASSERT_TRUE (processor->undoManager.undo());
    EXPECT_EQ (processor->getPatternStepNote (3), -1);
    ASSERT_TRUE (processor->undoManager.undo());
    ASSERT_TRUE (processor->undoManager.undo());
    ASSERT_TRUE (processor->undoManager.undo());
    EXPECT_FLOAT_EQ (plainValue ("filterCutoff"), cutoffBefore);
    EXPECT_FLOAT_EQ (processor->apvts.getParameter ("filterCutoff")->getValue(),
                     processor->apvts.getParameter ("filterCutoff")->convertTo0to1 (cutoffBefore));
}

TEST_F (Audition, MovesOfTheLentSoundLeaveTheUserSoundAsCleanAsItWas)
{
    // Host automation, a controller or the header's master gain move the lent sound; that move
    // goes with it, and the user's own sound is no more modified than before.
    processor->setPresetNameAndSource ("mine", "factory:init_clean.xml");
    ASSERT_FALSE (processor->presetDirty.load());
    const auto before = saveState (*processor);

    const int token = processor->beginAudition (*candidate());
    setParameter ("outputGain", -12.0f);
    EXPECT_FALSE (processor->presetDirty.load());
    processor->endAudition (token);
    EXPECT_FALSE (processor->presetDirty.load());
    EXPECT_EQ (saveState (*processor), before);

    // The user's own moves still mark it.
    setParameter ("outputGain", -12.0f);
    EXPECT_TRUE (processor->presetDirty.load());
}

// The user edits, undoes one edit and previews a preset; a knob turned or a step drawn on the
// lent sound goes with it. The user's undo and redo must come back as they were: the redo still
// there, and the next undo taking back the user's own edit, not a step of the lent sound.
TEST_F (Audition, EditsOfTheLentSoundLeaveTheUsersUndoAndRedoAsTheyWere)
{
    struct Row
    {
        const char* name;
        bool userHasRedo;
        std::function<void()> editLentSound;
    };
    const Row rows[] = {
        { "a knob, redo pending", true, [this] { gesture (*processor, "filterReso", { 0.3f, 0.7f }); } },
        { "a knob, no redo", false, [this] { gesture (*processor, "filterReso", { 0.7f }); } },
        { "a pattern step, redo pending", true, [this] { processor->setPatternStep (5, 62, false, true, 0.9f); } },
        { "two knobs and a step", true,
          [this]
          {
              gesture (*processor, "filterReso", { 0.7f });
              recordEdits (*processor);
              processor->setPatternStep (5, 62, false, true, 0.9f);
              gesture (*processor, "osc2Detune", { 7.0f });
          } },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        SetUp();
        const float cutoffBefore = plainValue ("filterCutoff");
        const float driveBefore = plainValue ("drive");
        gesture (*processor, "filterCutoff", { 500.0f });
        recordEdits (*processor);
        gesture (*processor, "drive", { 9.0f });
        recordEdits (*processor);
        if (row.userHasRedo)
        {
            ASSERT_TRUE (undoRecorded (*processor));
        }
        const auto undoBefore = undoDescriptions();
        const auto redoBefore = processor->undoManager.getRedoDescriptions();
        const auto userSound = saveState (*processor);

        const int token = processor->beginAudition (*candidate());
        ASSERT_NE (token, 0);
        row.editLentSound();
        recordEdits (*processor);
        processor->endAudition (token);
        recordEdits (*processor);

        EXPECT_EQ (saveState (*processor), userSound);
        EXPECT_EQ (undoDescriptions(), undoBefore);
        EXPECT_EQ (processor->undoManager.getRedoDescriptions(), redoBefore);
        if (row.userHasRedo)
        {
            ASSERT_TRUE (processor->undoManager.redo());
            EXPECT_NEAR (plainValue ("drive"), 9.0f, 1.0e-3f);
        }
        ASSERT_TRUE (undoRecorded (*processor));
        EXPECT_NEAR (plainValue ("drive"), driveBefore, 1.0e-3f) << "the first undo takes back the user's edit";
        ASSERT_TRUE (undoRecorded (*processor));
        EXPECT_NEAR (plainValue ("filterCutoff"), cutoffBefore, 1.0e-3f);
        EXPECT_FALSE (processor->undoManager.canUndo());
        EXPECT_EQ (processor->getPatternStepNote (5), -1);
    }
}

TEST_F (Audition, ALearntControllersMoveJustBeforeItComesBackWithTheUsersSound)
{
    processor->beginMidiLearn ("filterCutoff");
    runBlockWith (juce::MidiMessage::controllerEvent (1, 71, 10));
    processor->passControllerValuesToHost();
    auto* cutoff = processor->apvts.getParameter ("filterCutoff");
    const float moved = cutoff->convertFrom0to1 (100.0f / 127.0f);

    // The move reaches the sound at once and the parameters only with the next tick, which the
    // audition comes before.
    runBlockWith (juce::MidiMessage::controllerEvent (1, 71, 100));
    const int token = processor->beginAudition (*candidate());
    ASSERT_NE (token, 0);
    processor->passControllerValuesToHost(); // the tick during the audition
    EXPECT_NE (plainValue ("filterCutoff"), moved) << "the lent sound keeps its own cutoff";

    processor->endAudition (token);
    EXPECT_NEAR (plainValue ("filterCutoff"), moved, 0.01f);
    EXPECT_NEAR (cutoff->convertFrom0to1 (cutoff->getValue()), moved, 0.01f);
}

// A learnt controller that moves the lent sound just before the audition ends (or another one
// begins) moves only that sound: the next tick must not write its value into the user's sound.
TEST_F (Audition, ALearntControllersMoveOfTheLentSoundStaysWithIt)
{
    struct Row
    {
        const char* name;
        std::function<void (int token)> giveBack;
    };
    const Row rows[] = {
        { "the audition ends", [this] (int token) { processor->endAudition (token); } },
        { "another audition begins", [this] (int) { processor->endAudition (processor->beginAudition (*candidate ("init_clean.xml"))); } },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        SetUp();
        processor->beginMidiLearn ("filterCutoff");
        runBlockWith (juce::MidiMessage::controllerEvent (1, 71, 10));
        processor->passControllerValuesToHost();
        setParameter ("filterCutoff", 812.0f);
        processor->setPresetNameAndSource ("mine", "factory:init_clean.xml");

        const int token = processor->beginAudition (*candidate());
        ASSERT_NE (token, 0);
        runBlockWith (juce::MidiMessage::controllerEvent (1, 71, 120)); // moves the lent sound
        row.giveBack (token);
        processor->passControllerValuesToHost(); // the next tick

        EXPECT_NEAR (plainValue ("filterCutoff"), 812.0f, 0.01f);
        auto* cutoff = processor->apvts.getParameter ("filterCutoff");
        EXPECT_NEAR (cutoff->convertFrom0to1 (cutoff->getValue()), 812.0f, 0.01f);
        EXPECT_FALSE (processor->presetDirty.load()) << "the user's sound did not change";
    }
}

TEST_F (Audition, SecondAuditionAndStaleTokensRestoreTheUserSoundOnce)
{
    editUndoably ("filterCutoff", 400.0f, "Cutoff");
    const auto before = saveState (*processor);
    const int first = processor->beginAudition (*candidate());
    const int second = processor->beginAudition (*candidate ("init_pad.xml"));
    EXPECT_NE (first, second);
    EXPECT_FALSE (processor->isAuditionRunning (first));
    processor->endAudition (first); // stale: nothing
    EXPECT_TRUE (processor->isAuditionRunning (second));
    processor->endAudition (second);
    EXPECT_EQ (saveState (*processor), before);
}

TEST_F (Audition, PresetLoadedMeanwhileEndsItWithoutRestoring)
{
    const int token = processor->beginAudition (*candidate());
    processor->applyPresetXml (*candidate ("init_pad.xml"), false);
    EXPECT_FALSE (processor->isAuditionRunning (token));
    const auto loaded = saveState (*processor);
    processor->endAudition (token);
    EXPECT_EQ (saveState (*processor), loaded);
}

TEST_F (Audition, APatternLockedLoadMeanwhileKeepsTheUsersPatternNotTheLentOne)
{
    // A sound chosen from the header with the pattern lock on while the browser previews another.
    processor->setPatternLength (12);
    processor->setPatternStep (0, 40, false, true, 0.8f);
    setParameter ("patternRoot", 48.0f);
    setParameter ("patternSyncDiv", 2.0f);

    const int token = processor->beginAudition (*candidate ("acid_seq_303.xml"));
    ASSERT_NE (token, 0);
    ASSERT_EQ (processor->getPatternLength(), 16);
    ASSERT_TRUE (processor->applyPresetXml (*candidate ("init_clean.xml"), true));

    EXPECT_FALSE (processor->isAuditionRunning (token));
    EXPECT_EQ (processor->getPatternLength(), 12);
    EXPECT_EQ (processor->getPatternStepNote (0), 40);
    EXPECT_FLOAT_EQ (plainValue ("patternRoot"), 48.0f);
    EXPECT_FLOAT_EQ (plainValue ("patternSyncDiv"), 2.0f);
    EXPECT_FALSE (processor->presetDirty.load());
}

TEST_F (Audition, HostLoadEndsItWithoutRestoringAndForeignXmlChangesNothing)
{
    setParameter ("drive", 5.0f);
    const auto hostState = saveState (*processor);
    setParameter ("drive", 1.0f);
    const auto userState = saveState (*processor);

    const int token = processor->beginAudition (*candidate());
    loadState (*processor, hostState);
    EXPECT_FALSE (processor->isAuditionRunning (token));
    const auto loaded = saveState (*processor);
    processor->endAudition (token);
    EXPECT_EQ (saveState (*processor), loaded);
    EXPECT_FLOAT_EQ (plainValue ("drive"), 5.0f);

    loadState (*processor, userState);
    const auto theme = juce::parseXML ("<theme name=\"dark\"/>");
    EXPECT_EQ (processor->beginAudition (*theme), 0);
    EXPECT_EQ (saveState (*processor), userState);
}
} // namespace quarlow::test
