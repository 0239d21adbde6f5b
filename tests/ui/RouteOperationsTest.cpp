/*
 * Checks how a modulation route is written into the slots of a matrix, and how slots, targets and
 * single parameters are looked up and set. The assignment tests run a table of starting states,
 * each on a fresh ClearedMatrix, and call assignRoute from one LFO source to the cutoff
 * destination. One test compares the full set of matrix values and the host gestures, the other
 * listens at every write for a route that sounds half finished, also through undo and redo.
 * Observers are attached after the set-up, so that they see just the writes under test.
 */
#include "MatrixTestSupport.h"
#include "ui/ParameterAccess.h"

#include <gtest/gtest.h>

namespace
{
using namespace quarlow::ui::matrix;
using quarlow::test::ClearedMatrix;
using quarlow::test::HostGestureLog;
using quarlow::test::MatrixAtEveryWrite;
using quarlow::test::setPlain;

// n destinations that are not the one under test.
std::vector<int> otherDestinations (int avoid, int n)
{
    // Counting starts at 1 because 0 is the destination of an empty target. With avoid 3 and n 4
    // the result is 1, 2, 4, 5; the indices are not checked against the number of destinations.
    std::vector<int> result;
    for (int d = 1; (int) result.size() < n; ++d)
        if (d != avoid)
            result.push_back (d);
    return result;
}

using quarlow::test::lfoSource;

TEST (RouteOperations, AssignRouteWritesOnlyWhatTheRouteNeeds)
{
    struct Case
    {
        const char* name;
        std::function<void (ClearedMatrix&)> setUp;
        bool result;
        // A function rather than a plain map, since the cutoff index is read from the matrix of
        // the running case, which does not exist yet when the table is built.
        std::function<std::map<juce::String, float> (ClearedMatrix&)> writes;
    };
    const std::vector<Case> cases {
        { "empty matrix: slot 1, target 1, default depth", [] (ClearedMatrix&) {}, true,
          [] (ClearedMatrix& m) {
              return std::map<juce::String, float> { { "mod1Source", (float) lfoSource }, { "mod1Target1Dest", (float) m.cutoff }, { "mod1Target1Depth", 0.35f } };
          } },
        { "route already there: nothing written",
          [] (ClearedMatrix& m) {
              // The depth of -0.5 differs from the default 0.35 in size and sign, so a needless
              // rewrite of the existing route would show in the values.
              setPlain (m.processor, "mod1Source", (float) lfoSource);
              setPlain (m.processor, "mod1Target1Dest", (float) m.cutoff);
              setPlain (m.processor, "mod1Target1Depth", -0.5f);
          },
          true, [] (ClearedMatrix&) { return std::map<juce::String, float> {}; } },
        { "route at depth 0 comes back at the default depth",
          [] (ClearedMatrix& m) {
              setPlain (m.processor, "mod1Source", (float) lfoSource);
              setPlain (m.processor, "mod1Target1Dest", (float) m.cutoff);
          },
          true, [] (ClearedMatrix&) { return std::map<juce::String, float> { { "mod1Target1Depth", 0.35f } }; } },
        { "second target holds it at 0: only its depth",
          [] (ClearedMatrix& m) {
              // Target 3 is free as well, but taking it would leave cutoff in two targets of the
              // slot. The target that already names the destination wins, and its depth alone
              // changes from 0 to 0.35.
              setPlain (m.processor, "mod1Source", (float) lfoSource);
              setPlain (m.processor, "mod1Target1Dest", (float) m.reso);
              setPlain (m.processor, "mod1Target1Depth", 0.2f);
              setPlain (m.processor, "mod1Target2Dest", (float) m.cutoff);
          },
          true, [] (ClearedMatrix&) { return std::map<juce::String, float> { { "mod1Target2Depth", 0.35f } }; } },
        { "the source's slot is full: the next free slot",
          [] (ClearedMatrix& m) {
              // All eight targets of slot 1 point elsewhere with depth 0. They still count as
              // taken, because the destination decides that, so the route moves on to slot 2 and
              // needs its source written too.
              setPlain (m.processor, "mod1Source", (float) lfoSource);
              const auto others = otherDestinations (m.cutoff, 8);
              for (int k = 1; k <= 8; ++k)
                  setPlain (m.processor, targetDestId (1, k), (float) others[(size_t) k - 1]);
          },
          true,
          [] (ClearedMatrix& m) {
              return std::map<juce::String, float> { { "mod2Source", (float) lfoSource }, { "mod2Target1Dest", (float) m.cutoff }, { "mod2Target1Depth", 0.35f } };
          } },
        { "every slot holds another source: nothing written",
          [] (ClearedMatrix& m) {
              // No slot has the LFO and none is without a source, so assignRoute has to return
              // false and leave the matrix as it was.
              for (int n = 1; n <= 8; ++n)
                  setPlain (m.processor, slotSourceId (n), 3.0f);
          },
          false, [] (ClearedMatrix&) { return std::map<juce::String, float> {}; } },
        { "a free slot keeps its leftover targets",
          [] (ClearedMatrix& m) {
              setPlain (m.processor, "mod1Target3Dest", (float) m.reso);
              setPlain (m.processor, "mod1Target3Depth", -0.25f);
          },
          true,
          [] (ClearedMatrix& m) {
              return std::map<juce::String, float> { { "mod1Source", (float) lfoSource }, { "mod1Target1Dest", (float) m.cutoff }, { "mod1Target1Depth", 0.35f } };
          } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        ClearedMatrix m;
        c.setUp (m);
        // The snapshot comes after the set-up and gets the case's writes laid over it. Every
        // matrix value a case does not list is thereby expected to stay, such as the leftover reso
        // target at -0.25.
        auto expected = m.matrixValues();
        const auto writes = c.writes (m);
        for (const auto& [id, value] : writes)
            expected[id] = value;

        HostGestureLog log (m.processor);
        EXPECT_EQ (assignRoute (m.processor, lfoSource, m.cutoff), c.result);

        const auto after = m.matrixValues();
        for (const auto& [id, value] : expected)
            EXPECT_NEAR (after.at (id), value, 1.0e-4f) << id;
        // Each write is one gesture of its own, and nothing else reached the host.
        for (const auto& [id, value] : writes)
        {
            EXPECT_EQ (log.of (id).begins, 1) << id;
            EXPECT_EQ (log.of (id).ends, 1) << id;
        }
        EXPECT_TRUE (log.balanced()) << log.describe();
        // Comparing values cannot reveal a parameter written again with the value it had; the
        // count of changes can.
        EXPECT_EQ (log.totalChanges(), (int) writes.size()) << log.describe();
    }
}

TEST (RouteOperations, AssignRouteNeverSoundsAHalfWrittenRoute)
{
    // Targets that a new route takes over may hold what an earlier route left: while the route
    // is written, every destination must sound as before it or as after it, never as the new
    // destination with the old depth or the old target under the new source.
    const int drive = quarlow::dsp::destinationIndexForParameterId ("drive");
    struct Case
    {
        const char* name;
        std::function<void (ClearedMatrix&)> setUp;
    };
    const std::vector<Case> cases {
        { "the source's slot: a free target with a leftover depth",
          [] (ClearedMatrix& m) {
              // Target 2 is silent only for want of a destination. If that were written before the
              // depth, cutoff would sound at the leftover 1.0 for a moment instead of 0.35.
              setPlain (m.processor, "mod1Source", (float) lfoSource);
              setPlain (m.processor, "mod1Target1Dest", (float) m.reso);
              setPlain (m.processor, "mod1Target1Depth", 0.2f);
              setPlain (m.processor, "mod1Target2Depth", 1.0f);
          } },
        { "a free slot whose first target still routes elsewhere",
          [drive] (ClearedMatrix& m) {
              // Here the missing source keeps the slot silent, so writing the source is what makes
              // its targets heard. Whatever they hold at that moment counts.
              setPlain (m.processor, "mod1Target1Dest", (float) drive);
              setPlain (m.processor, "mod1Target1Depth", -1.0f);
          } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        ClearedMatrix m;
        c.setUp (m);
        MatrixAtEveryWrite matrix (m.processor);
        const auto before = matrix.now();
        ASSERT_TRUE (assignRoute (m.processor, lfoSource, m.cutoff));
        const auto after = matrix.now();
        // Without a change at cutoff, before and after would be alike there and the check for
        // half-written states would prove little.
        ASSERT_NE (after.sum (m.cutoff), before.sum (m.cutoff));
        EXPECT_EQ (matrix.halfWritten (before, after), juce::String()) << "assigned";

        // Undo and redo, one step each, play the same writes back in turn.
        ASSERT_TRUE (quarlow::test::undoLastStep (m.processor));
        // The same pair of states serves in both directions, since a destination may sound as
        // either one at any point of the way.
        EXPECT_TRUE (matrix.soundsAs (before));
        EXPECT_EQ (matrix.halfWritten (before, after), juce::String()) << "undone";
        ASSERT_TRUE (m.processor.undoManager.redo());
        EXPECT_TRUE (matrix.soundsAs (after));
        EXPECT_EQ (matrix.halfWritten (before, after), juce::String()) << "redone";
    }
}

TEST (RouteOperations, LookupsTellSourcedSlotsFromLeftovers)
{
    ClearedMatrix m;
    setPlain (m.processor, "mod2Target4Dest", (float) m.cutoff); // slot 2 has no source
    setPlain (m.processor, "mod3Source", 8.0f);
    setPlain (m.processor, "mod3Target2Dest", (float) m.cutoff);

    // This lookup goes by the destination alone, so it finds target 4 even though slot 2 has no
    // source. The search across slots below passes over slot 2 for that reason and answers 3.
    EXPECT_EQ (findTargetInSlot (m.processor, 2, m.cutoff), 4);
    EXPECT_EQ (findSlotForDestination (m.processor, m.cutoff), 3);
    EXPECT_EQ (findRouteSlot (m.processor, 8, m.cutoff), 3);
    // Slot 3 has the destination but source 8, not 5. Slots count from 1, which leaves 0 free to
    // mean not found.
    EXPECT_EQ (findRouteSlot (m.processor, 5, m.cutoff), 0);
    EXPECT_EQ (findFreeTarget (m.processor, 3), 1);
    EXPECT_EQ (findSlotForDestination (m.processor, m.reso), 0);
    EXPECT_EQ (targetDestId (3, 7), "mod3Target7Dest");
    EXPECT_EQ (targetDepthId (8, 8), "mod8Target8Depth");
    // The id is formatted from the numbers as they are, with no limit at the eight slots used
    // elsewhere in these tests.
    EXPECT_EQ (targetDestId (12, 1), "mod12Target1Dest");
}

TEST (RouteOperations, ParameterAccessWritesOneGestureAndSkipsWhatCannotBeWritten)
{
    ClearedMatrix m;
    auto& tree = m.processor.apvts;
    HostGestureLog log (m.processor);

    quarlow::ui::setChoiceIndex (tree, "mod1Source", 0); // unchanged
    quarlow::ui::setChoiceIndex (tree, "noSuchParameter", 2);
    quarlow::ui::setParameterValue (tree, "noSuchParameter", 0.5f);
    quarlow::ui::setParameterValue (tree, "filterCutoff", std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ (log.totalChanges(), 0);
    // Stricter than the count of changes: the log also keeps gesture begins, so an empty map shows
    // that no gesture was opened for the rejected writes.
    EXPECT_TRUE (log.byId.empty()) << log.describe();

    EXPECT_EQ (quarlow::ui::choiceIndex (tree, "noSuchParameter"), -1);
    EXPECT_EQ (quarlow::ui::choiceIndex (tree, "filterCutoff"), -1); // not a choice
    // A missing parameter reads as 0, which a caller cannot tell from a real 0; the choice lookup
    // answers -1 instead.
    EXPECT_EQ (quarlow::ui::getParameterValue (tree, "noSuchParameter"), 0.0f);

    quarlow::ui::setParameterValue (tree, "mod1Target1Depth", -0.4f);
    quarlow::ui::setParameterValue (tree, "mod1Target1Depth", -0.4f); // unchanged values still reach the host
    quarlow::ui::setChoiceIndex (tree, "mod1Source", 9);
    EXPECT_NEAR (quarlow::ui::getParameterValue (tree, "mod1Target1Depth"), -0.4f, 1.0e-5f);
    EXPECT_EQ (quarlow::ui::choiceIndex (tree, "mod1Source"), 9);
    // Two equal writes give two gestures here, whereas setChoiceIndex drops an index that is
    // already set.
    EXPECT_EQ (log.of ("mod1Target1Depth").begins, 2);
    EXPECT_EQ (log.of ("mod1Source").begins, 1);
    EXPECT_TRUE (log.balanced()) << log.describe();
}
} // namespace
