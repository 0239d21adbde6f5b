// The pattern's edits in the undo history beside the parameters': each edit one step, put back
// exactly, in the order made.
#include "processor/QuarlowAudioProcessor.h"
#include "support/PlainValue.h"
#include "support/UndoHistory.h"

#include <gtest/gtest.h>

#include <functional>
#include <thread>
#include <vector>

namespace
{
using quarlow::test::gesture;
using quarlow::test::recordEdits;
using quarlow::test::undoRecorded;

// The pattern as the sequencer reads it: length, then note, flags and velocity of every step.
struct Pattern
{
    int length = 0;
    std::vector<std::tuple<int, int, float>> steps;

    // Velocities are compared exactly, without tolerance, so an undo that recomputed or rounded a
    // value would not count as putting the pattern back.
    bool operator== (const Pattern& other) const { return length == other.length && steps == other.steps; }
};

Pattern patternOf (const QuarlowAudioProcessor& p)
{
    Pattern pattern;
    pattern.length = p.getPatternLength();
    // All 128 steps are read whatever the length, because edits past the loop's end must be undone
    // as well.
    for (int i = 0; i < 128; ++i)
        pattern.steps.emplace_back (p.getPatternStepNote (i), p.getPatternStepFlags (i), p.getPatternStepVelocity (i));
    return pattern;
}

using quarlow::test::plainValue;

// A pattern with notes, and a history that starts after it.
void writeStartingPattern (QuarlowAudioProcessor& p)
{
    // Notes go on steps 0, 3, 6 and so on to 30. Step 3, for example, gets note 43 with a tie,
    // while steps 1, 2, 4, 5 and 7 stay empty for the tests to write into.
    p.setPatternLength (32);
    for (int i = 0; i < 32; i += 3)
        p.setPatternStep (i, 40 + i, i % 2 == 1, i % 4 == 0, 0.3f + 0.01f * (float) i);
    // This must come last, or the writes above would themselves be steps to undo.
    p.undoManager.clearUndoHistory();
}

TEST (PatternUndo, EachPatternEditIsOneStepPutBackExactlyAndRedone)
{
    struct Case
    {
        const char* name;
        std::function<void (QuarlowAudioProcessor&)> edit;
    };
    // The cases cover filled steps (3 and 6), empty ones (1 and 7) and one beyond the length of 32
    // (100). Each starts from a new processor with the starting pattern.
    const Case cases[] = {
        { "a note written", [] (QuarlowAudioProcessor& p) { p.setPatternStep (1, 55, false, false, 0.61803f); } },
        { "a note erased", [] (QuarlowAudioProcessor& p) { p.setPatternStep (3, -1, false, false, 0.72f); } },
        { "a tie", [] (QuarlowAudioProcessor& p) { p.setPatternStep (6, 46, true, true, 0.36f); } },
        { "an accent on an empty step", [] (QuarlowAudioProcessor& p) { p.setPatternStep (7, -1, false, true, 0.72f); } },
        { "a note past the length", [] (QuarlowAudioProcessor& p) { p.setPatternStep (100, 70, false, false, 0.9f); } },
        { "the length", [] (QuarlowAudioProcessor& p) { p.setPatternLength (64); } },
        { "cleared", [] (QuarlowAudioProcessor& p) { p.clearPattern(); } },
        { "a whole phrase in one scope", [] (QuarlowAudioProcessor& p) {
              // The scope closes when the lambda returns, so its 32 writes are a finished edit
              // before the undo, and one undo has to take back all of them.
              const quarlow::ScopedPatternEdit edit (p.patternUndo, "Random pattern");
              for (int i = 0; i < 32; ++i)
                  p.setPatternStep (i, 36 + (i * 5) % 13, i % 7 == 3, i % 5 == 0, 0.55f + 0.0123f * (float) i);
          } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        QuarlowAudioProcessor p;
        writeStartingPattern (p);
        const auto before = patternOf (p);
        c.edit (p);
        const auto after = patternOf (p);
        // If an edit changed nothing, the comparisons below would hold without any undo at work.
        ASSERT_FALSE (after == before);

        // The edit may already have set the flag, so it is lowered first and only the undo can
        // raise it again.
        p.presetDirty.store (false);
        ASSERT_TRUE (undoRecorded (p));
        EXPECT_TRUE (patternOf (p) == before);
        EXPECT_TRUE (p.presetDirty.load()) << "an undone edit is still a change to the preset";
        EXPECT_FALSE (p.undoManager.canUndo()) << "one step";
        ASSERT_TRUE (p.undoManager.redo());
        EXPECT_TRUE (patternOf (p) == after);
        // The second undo shows that the step still gives back the exact pattern after a round of
        // undo and redo.
        ASSERT_TRUE (p.undoManager.undo());
        EXPECT_TRUE (patternOf (p) == before);
    }
}

TEST (PatternUndo, PatternAndParameterEditsAreUndoneInTheOrderMade)
{
    QuarlowAudioProcessor p;
    writeStartingPattern (p);
    const auto mode = plainValue (p, "performMode");
    const auto start = patternOf (p);

    // The parameter edit is recorded by the tree only later: the pattern edit must not overtake it.
    gesture (p, "performMode", { 1.0f });
    p.setPatternStep (2, 60, false, true, 0.8f);
    const auto written = patternOf (p);
    gesture (p, "drive", { 7.0f });

    // Undo runs backwards through the three edits: first the drive, then the pattern step, then
    // performMode. After each one the edits made earlier must still stand.
    ASSERT_TRUE (undoRecorded (p));
    EXPECT_NE (plainValue (p, "drive"), 7.0f);
    EXPECT_TRUE (patternOf (p) == written);
    ASSERT_TRUE (undoRecorded (p));
    EXPECT_TRUE (patternOf (p) == start);
    EXPECT_EQ (plainValue (p, "performMode"), 1.0f) << "undo skipped the pattern edit to reach an older one";
    ASSERT_TRUE (undoRecorded (p));
    EXPECT_EQ (plainValue (p, "performMode"), mode);
    EXPECT_FALSE (p.undoManager.canUndo());

    // Redo brings the edits back in the order made, so performMode returns while the pattern is
    // still at its start.
    ASSERT_TRUE (p.undoManager.redo());
    EXPECT_EQ (plainValue (p, "performMode"), 1.0f);
    EXPECT_TRUE (patternOf (p) == start);
    ASSERT_TRUE (p.undoManager.redo());
    EXPECT_TRUE (patternOf (p) == written);
    ASSERT_TRUE (p.undoManager.redo());
    EXPECT_NEAR (plainValue (p, "drive"), 7.0f, 1.0e-3f);
}

TEST (PatternUndo, EditsThatChangeNothingOrComeFromAnotherThreadLeaveNoStep)
{
    QuarlowAudioProcessor p;
    writeStartingPattern (p);
    // Step 0 is written back with its own note, flags and velocity; bit 0 of the flags gives the
    // tie and bit 1 the accent. The next two lines change nothing either: step 500 does not exist,
    // and the length is already 32.
    p.setPatternStep (0, p.getPatternStepNote (0), (p.getPatternStepFlags (0) & 1) != 0, (p.getPatternStepFlags (0) & 2) != 0,
                      p.getPatternStepVelocity (0));
    p.setPatternStep (500, 60, false, false, 0.5f);
    p.setPatternLength (32);
    {
        // The inner block closes this scope before the history is checked. An edit that ends
        // without a write must leave no empty step behind.
        const quarlow::ScopedPatternEdit nothing (p.patternUndo, "nothing");
    }
    recordEdits (p);
    EXPECT_FALSE (p.undoManager.canUndo());

    // Another thread writes into the pattern but not into the history, which is the message thread's.
    std::thread other ([&] { p.setPatternStep (5, 77, false, false, 0.5f); });
    // Joining first means the write has finished and is visible here when step 5, empty until now,
    // is read.
    other.join();
    EXPECT_EQ (p.getPatternStepNote (5), 77);
    EXPECT_FALSE (p.undoManager.canUndo());
}

TEST (PatternUndo, ALoadedStateOrPresetStartsTheHistoryAfresh)
{
    QuarlowAudioProcessor p;
    p.setPatternStep (4, 50, false, false, 0.7f);
    juce::MemoryBlock state;
    // The state is taken with step 4 filled and step 5 still empty, so the note on step 5 exists
    // only in the history and pattern that the load replaces.
    p.getStateInformation (state);
    p.setPatternStep (5, 51, false, false, 0.7f);
    p.setStateInformation (state.getData(), static_cast<int> (state.getSize()));
    EXPECT_FALSE (p.undoManager.canUndo());
    EXPECT_EQ (p.getPatternStepNote (5), -1);
}

// A drag over the grid held while the host loads a state, a preset is chosen or a sound is
// recalled: the load replaced the pattern and began the history afresh, so the drag's step begins
// at the loaded pattern. Undone, it gives back the loaded pattern, never the one from before it.
TEST (PatternUndo, ADragHeldAcrossALoadIsAStepFromTheLoadedPattern)
{
    struct Case
    {
        const char* name;
        std::function<void (QuarlowAudioProcessor&, const juce::MemoryBlock&)> load;
    };
    const Case cases[] = {
        { "a host's state", [] (QuarlowAudioProcessor& p, const juce::MemoryBlock& state)
          { p.setStateInformation (state.getData(), static_cast<int> (state.getSize())); } },
        { "a preset", [] (QuarlowAudioProcessor& p, const juce::MemoryBlock& state)
          {
              // The preset is unpacked from the same block as the host's state, so both cases must
              // arrive at the same loaded pattern.
              const auto xml = juce::AudioProcessor::getXmlFromBinary (state.getData(), static_cast<int> (state.getSize()));
              // A failed ASSERT leaves only this lambda, not the test; the comparison with the
              // loaded pattern right after the load then stops the test as well.
              ASSERT_NE (xml, nullptr);
              ASSERT_TRUE (p.applyPresetXml (*xml, false));
          } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        QuarlowAudioProcessor p;
        p.setPatternLength (16);
        p.setPatternStep (2, 45, false, true, 0.8f);
        p.setPatternStep (9, 47, false, false, 0.5f);
        juce::MemoryBlock state;
        p.getStateInformation (state);
        const auto loaded = patternOf (p);
        // This changes the length from 16 to 32 and overwrites step 9 (note 47 becomes 49), so the
        // old and the loaded pattern are sure to differ.
        writeStartingPattern (p);
        const auto old = patternOf (p);
        ASSERT_FALSE (old == loaded);

        // The edit is opened here and closed only after the load, as a held drag would do it.
        p.patternUndo.beginEdit ("Pattern edit");
        p.setPatternStep (1, 60, false, false, 0.5f); // written into the old pattern
        c.load (p, state);
        // The load must also remove the drag's first note on step 1, or the step recorded later
        // would not start from the loaded pattern.
        ASSERT_TRUE (patternOf (p) == loaded);
        p.setPatternStep (3, 62, false, false, 0.5f);
        p.setPatternStep (4, 63, false, false, 0.5f);
        p.patternUndo.endEdit();
        const auto dragged = patternOf (p);

        // One undo takes back steps 3 and 4 together. Nothing may remain to undo after it, since a
        // leftover step would lead back to the pattern from before the load.
        ASSERT_TRUE (undoRecorded (p));
        EXPECT_TRUE (patternOf (p) == loaded);
        EXPECT_FALSE (p.undoManager.canUndo());
        ASSERT_TRUE (p.undoManager.redo());
        EXPECT_TRUE (patternOf (p) == dragged);
    }
}

TEST (PatternUndo, ADragWithNoWriteAfterALoadLeavesNoStep)
{
    QuarlowAudioProcessor p;
    juce::MemoryBlock state;
    // The state comes from a new processor, before any notes, so it differs from the pattern in
    // place when the drag begins.
    p.getStateInformation (state);
    writeStartingPattern (p);
    p.patternUndo.beginEdit ("Pattern edit");
    p.setPatternStep (1, 60, false, false, 0.5f);
    p.setStateInformation (state.getData(), static_cast<int> (state.getSize()));
    // Compared with the pattern at the drag's start, the loaded one looks like a change. No step
    // may come of that, because nothing was written after the load.
    p.patternUndo.endEdit();
    recordEdits (p);
    EXPECT_FALSE (p.undoManager.canUndo()) << "the only write went with the pattern the load replaced";
    EXPECT_EQ (p.getPatternStepNote (1), -1);
}
} // namespace
