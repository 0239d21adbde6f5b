/*
 * Exercises one row of the modulation matrix against a real processor: its column layout, the look
 * that follows the slot's state, clearing, depth editing and painting. Most tests write parameters
 * through RowFixture, which hands the changes to the row at once, and then read the row's
 * controls; the editing tests go the other way, from clicks, drags and keys to the parameters.
 * Writing with setPlain alone leaves a live row behind until deliverParameterChanges is called.
 */
#include "MatrixTestSupport.h"
#include "MouseSimulation.h"
#include "UiTestSupport.h"
#include "tessik/widgets/ParameterChangePump.h"
#include "ui/matrix/RouteOperations.h"
#include "ui/widgets/RouteColumns.h"
#include "ui/widgets/RoutingRow.h"

#include <functional>

namespace
{
using quarlow::test::ClearedMatrix;
using quarlow::test::HostGestureLog;
using quarlow::test::plainValue;
using quarlow::test::setPlain;
using quarlow::ui::widgets::layoutRouteColumns;
using quarlow::ui::widgets::RoutingRow;

// Any source other than 0 makes the slot count as sourced; the tests use this one throughout for
// the slot under test.
constexpr int lfo = 5;

// Hands over waiting parameter changes at once, so that a test can read the widgets on its next
// line without waiting for the pump's own turn.
void deliverParameterChanges()
{
    tessik::widgets::parameter_change_pump::deliverPending();
}

TEST (RoutingRow, RouteColumnsKeepDepthWideOnAFullWidthRow)
{
    // A row across the Matrix page: every fixed column at its size, depth takes the rest less 8.
    const auto wide = layoutRouteColumns ({ 0, 0, 1336, 56 });
    // The margins are 16 at both ends and the gaps 8. Of 1336, 1304 remain inside the margins; the
    // six fixed columns take 616 and the six gaps 48, which leaves 640, and depth gets 632 of it.
    // The 8 held back make the gap before mode 16 wide, from 984 to 1000.
    EXPECT_EQ (wide.slot, juce::Rectangle<int> (16, 0, 48, 56));
    EXPECT_EQ (wide.source, juce::Rectangle<int> (72, 0, 104, 56));
    EXPECT_EQ (wide.destination, juce::Rectangle<int> (184, 0, 160, 56));
    EXPECT_EQ (wide.depth, juce::Rectangle<int> (352, 0, 632, 56));
    EXPECT_EQ (wide.mode, juce::Rectangle<int> (1000, 0, 160, 56));
    EXPECT_EQ (wide.curve, juce::Rectangle<int> (1168, 0, 96, 56));
    EXPECT_EQ (wide.clear, juce::Rectangle<int> (1272, 0, 48, 56));

    // Narrow rows run out of width: depth is what gives first, then the right-hand columns.
    const auto half = layoutRouteColumns ({ 0, 0, 704, 96 });
    // 704 is the exact width at which depth reaches 0: 672 inside the margins less 616 and 48
    // leaves 8, and those are held back. The fixed columns still have their full size.
    EXPECT_EQ (half.depth.getWidth(), 0);
    EXPECT_EQ (half.mode.getWidth(), 160);
    const auto tiny = layoutRouteColumns ({ 10, 5, 100, -4 });
    // Of 100, 68 remain inside the margins. The slot takes 48 and a gap 8, so the source is cut to
    // 12 and the later columns get nothing. The negative height becomes 0 rather than being passed
    // on.
    EXPECT_EQ (tiny.slot, juce::Rectangle<int> (26, 5, 48, 0));
    EXPECT_EQ (tiny.source.getWidth(), 12);
    for (auto r : { tiny.destination, tiny.depth, tiny.mode, tiny.curve, tiny.clear })
        EXPECT_EQ (r.getWidth(), 0);
}

struct RowFixture
{
    // The row refers to this processor's parameters, so the matrix has to be declared first: it is
    // then built before the row and destroyed after it.
    ClearedMatrix m;
    RoutingRow row { m.processor.apvts, 1 };

    RowFixture() { row.setSize (1336, 56); }

    void set (const juce::String& id, float value)
    {
        setPlain (m.processor, id, value);
        deliverParameterChanges();
    }
};

TEST (RoutingRow, StateAlphasAndClearButtonFollowTheSlot)
{
    struct Case
    {
        const char* name;
        std::function<void (RowFixture&)> setUp;
        // 0 is a slot without source or destination, 1 an incomplete route, 2 a route with a
        // source, a destination and an audible depth on the same target.
        int state;
        bool clearVisible;
        float clearAlpha;
        const char* tooltip;
        float chipAlpha, dropdownAlpha, segmentAlpha;
        bool depthBar; // a source and a target 1 destination want their amount set on the bar
    };
    const std::vector<Case> cases {
        { "defaults", [] (RowFixture&) {}, 0, false, 0.0f, "No route to clear", 0.72f, 0.66f, 0.62f, false },
        { "mode only", [] (RowFixture& f) { f.set ("matrix1Mode", 1.0f); }, 0, true, 0.36f, "Clear preconfigured route", 0.72f, 0.66f, 0.66f, false },
        { "source only", [] (RowFixture& f) { f.set ("mod1Source", (float) lfo); }, 1, true, 0.58f, "Clear incomplete route", 0.86f, 0.76f, 0.62f, false },
        { "destination only", [] (RowFixture& f) { f.set ("mod1Target1Dest", (float) f.m.cutoff); }, 1, true, 0.58f,
          "Clear incomplete route", 0.86f, 0.76f, 0.62f, false },
        { "source and destination, no depth yet",
          [] (RowFixture& f) {
              f.set ("mod1Source", (float) lfo);
              f.set ("mod1Target1Dest", (float) f.m.cutoff);
          },
          1, true, 0.58f, "Clear incomplete route", 0.86f, 0.76f, 0.62f, true },
        { "depth below audible",
          [] (RowFixture& f) {
              // A depth other than 0 is not enough: 0.00005 still counts as silent and the route
              // as incomplete. The negative case further down shows that the size of the depth
              // decides, not its sign.
              f.set ("mod1Source", (float) lfo);
              f.set ("mod1Target1Dest", (float) f.m.cutoff);
              f.set ("mod1Target1Depth", 0.00005f);
          },
          1, true, 0.58f, "Clear incomplete route", 0.86f, 0.76f, 0.62f, true },
        { "route on target 3 only",
          [] (RowFixture& f) {
              // Any target can complete the route, not just the first, and the depth bar shows
              // although target 1 has no destination.
              f.set ("mod1Source", (float) lfo);
              f.set ("mod1Target3Dest", (float) f.m.cutoff);
              f.set ("mod1Target3Depth", 0.5f);
          },
          2, true, 0.88f, "Clear modulation route", 1.0f, 1.0f, 1.0f, true },
        { "negative route",
          [] (RowFixture& f) {
              f.set ("mod1Source", (float) lfo);
              f.set ("mod1Target1Dest", (float) f.m.cutoff);
              f.set ("mod1Target1Depth", -0.4f);
          },
          2, true, 0.88f, "Clear modulation route", 1.0f, 1.0f, 1.0f, true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        RowFixture f;
        c.setUp (f);
        EXPECT_EQ (f.row.getRouteState(), c.state);
        // The static lookup needs no row, only the parameter tree, and has to agree with what the
        // row displays.
        EXPECT_EQ (RoutingRow::slotRouteState (f.m.processor.apvts, 1), c.state);
        EXPECT_EQ (f.row.getClearButton().isVisible(), c.clearVisible);
        // JUCE keeps a component's alpha in 8 bits, so it reads back in steps of 1/255, about
        // 0.004; the tolerance covers that.
        EXPECT_NEAR (f.row.getClearButton().getAlpha(), c.clearAlpha, 0.01f);
        EXPECT_EQ (f.row.getClearButton().getTooltip(), c.tooltip);
        EXPECT_NEAR (f.row.getSourceChip().getAlpha(), c.chipAlpha, 0.01f);
        EXPECT_NEAR (f.row.getDestinationDropdown().getAlpha(), c.dropdownAlpha, 0.01f);
        ASSERT_NE (f.row.getModeControl(), nullptr);
        EXPECT_NEAR (f.row.getModeControl()->getAlpha(), c.segmentAlpha, 0.01f);
        EXPECT_EQ (f.row.getDepthBar().isVisible(), c.depthBar);
    }

    // The bar shows target 1's signed depth: 0 for the target-3 route, -0.4 for the negative one.
    RowFixture t3;
    t3.set ("mod1Source", (float) lfo);
    t3.set ("mod1Target3Dest", (float) t3.m.cutoff);
    t3.set ("mod1Target3Depth", 0.5f);
    EXPECT_FLOAT_EQ (t3.row.getDepthBar().getValue(), 0.0f);
    // The dropdown belongs to target 1 as the bar does, so it stays on its first entry while
    // target 3 carries the route.
    EXPECT_EQ (t3.row.getDestinationDropdown().getComboBox().getSelectedItemIndex(), 0);

    RowFixture negative;
    negative.set ("mod1Source", (float) lfo);
    negative.set ("mod1Target1Dest", (float) negative.m.cutoff);
    negative.set ("mod1Target1Depth", -0.4f);
    EXPECT_NEAR (negative.row.getDepthBar().getValue(), -0.4f, 1e-4f);
}

TEST (RoutingRow, ClearingAFullSlotResetsEveryParameterInItsOwnGesture)
{
    RowFixture f;
    auto& p = f.m.processor;
    setPlain (p, "mod1Source", (float) lfo);
    setPlain (p, "matrix1Mode", 2.0f);
    setPlain (p, "matrix1Curve", 1.0f);
    // Each target gets a destination and a depth other than 0, with alternating signs, so that
    // every reset is a real change the host log can count.
    for (int j = 1; j <= 8; ++j)
    {
        setPlain (p, quarlow::ui::matrix::targetDestId (1, j), (float) j);
        setPlain (p, quarlow::ui::matrix::targetDepthId (1, j), j % 2 == 0 ? 0.25f : -0.6f);
    }
    setPlain (p, "mod2Source", 3.0f); // another slot is left alone
    deliverParameterChanges();
    ASSERT_TRUE (f.row.isClearable());

    HostGestureLog log (p);
    f.row.getClearButton().triggerClick();
    // triggerClick only posts a message, so nothing is cleared until the message loop runs. The 19
    // changes are source, mode and curve plus a destination and a depth for each of eight targets.
    quarlow::test::pumpMessagesUntil ([&] { return log.totalChanges() >= 19; });

    EXPECT_EQ (log.byId.size(), 19u) << log.describe();
    EXPECT_TRUE (log.balanced()) << log.describe();
    for (const auto& [id, counts] : log.byId)
    {
        EXPECT_EQ (counts.begins, 1) << id;
        EXPECT_EQ (plainValue (p, id), 0.0f) << id;
    }
    EXPECT_EQ (plainValue (p, "mod2Source"), 3.0f);

    deliverParameterChanges();
    EXPECT_EQ (f.row.getRouteState(), 0);
    EXPECT_FALSE (f.row.getClearButton().isVisible());

    // An untouched slot: clicking does nothing at all.
    HostGestureLog none (p);
    // Called directly instead of through the button, which is hidden by now. The fresh log starts
    // empty, so the 19 earlier gestures do not count here.
    f.row.clearSlot();
    EXPECT_TRUE (none.byId.empty());
}

TEST (RoutingRow, ClearingAndItsUndoNeverSoundAHalfClearedSlot)
{
    // An LFO routed both ways with the exponential curve: the slot's mode and curve must never
    // be heard reset while its source still routes, on the way out nor back in.
    RowFixture f;
    auto& p = f.m.processor;
    f.set ("mod1Source", (float) lfo);
    f.set ("matrix1Mode", 2.0f);
    f.set ("matrix1Curve", 1.0f);
    f.set ("mod1Target1Dest", (float) f.m.cutoff);
    f.set ("mod1Target1Depth", 0.5f);
    f.set ("mod1Target2Dest", (float) f.m.reso);
    f.set ("mod1Target2Depth", -0.3f);

    quarlow::test::MatrixAtEveryWrite matrix (p, 0.5f); // where the modes and curves part
    const auto routed = matrix.now();
    // The order of the resets matters in both directions. With the source reset first, mode and
    // curve change in silence; undo plays the writes back in reverse, so the source then returns
    // last, after mode and curve are in place.
    f.row.clearSlot();
    const auto cleared = matrix.now();
    ASSERT_NE (routed.sum (f.m.cutoff), cleared.sum (f.m.cutoff));
    EXPECT_EQ (matrix.halfWritten (routed, cleared), juce::String()) << "cleared";

    ASSERT_TRUE (quarlow::test::undoLastStep (p));
    // A single undo step has to bring back the whole route, both targets included, not just the
    // last parameter reset.
    EXPECT_TRUE (matrix.soundsAs (routed));
    EXPECT_EQ (matrix.halfWritten (routed, cleared), juce::String()) << "undone";
    ASSERT_TRUE (p.undoManager.redo());
    EXPECT_TRUE (matrix.soundsAs (cleared));
    EXPECT_EQ (matrix.halfWritten (routed, cleared), juce::String()) << "redone";
}

TEST (RoutingRow, DepthKeepsItsSignThroughEveryEdit)
{
    RowFixture f;
    f.set ("mod1Source", (float) lfo);
    f.set ("mod1Target1Dest", (float) f.m.cutoff);
    f.set ("mod1Target1Depth", -0.4f);
    f.row.setSize (1336, 56); // depth column 632 px: readout shown, bar 576 px
    auto& bar = f.row.getDepthBar();
    ASSERT_EQ (bar.getBarWidth(), 576);
    const float half = 288.0f;
    // Maps a depth from -1 to 1 onto the bar, with 0 in the middle at 288. A depth of -0.4 lies at
    // 172.8 and -0.7 at 86.4.
    auto xFor = [half] (float v) { return half + v * half; };
    // Read from the processor, not from the bar, so that the checks show what was really written.
    const auto depth = [&] { return plainValue (f.m.processor, "mod1Target1Depth"); };

    HostGestureLog log (f.m.processor);
    quarlow::test::MouseDriver mouse (bar);
    mouse.down ({ xFor (-0.4f), 20.0f });
    mouse.drag ({ xFor (-0.7f), 20.0f });
    mouse.up ({ xFor (-0.7f), 20.0f });
    EXPECT_NEAR (depth(), -0.7f, 0.01f);
    EXPECT_TRUE (log.balanced()) << log.describe();

    // The right key moves the value up, which for a negative depth means towards 0. A key step is
    // about 0.02, as the left key shows at the end, so -0.7 becomes about -0.68, where the next
    // drag takes hold.
    bar.keyPressed (juce::KeyPress (juce::KeyPress::rightKey));
    EXPECT_LT (depth(), -0.6f);
    EXPECT_GT (depth(), -0.7f);

    mouse.down ({ xFor (-0.68f), 20.0f });
    // Stops exactly at 0 on the way from negative to positive. The sign must follow the mouse
    // across the middle, and the drag must still end with balanced gestures.
    mouse.drag ({ xFor (0.0f), 20.0f });
    mouse.drag ({ xFor (0.2f), 20.0f });
    mouse.up ({ xFor (0.2f), 20.0f });
    EXPECT_NEAR (depth(), 0.2f, 0.01f);
    EXPECT_TRUE (log.balanced()) << log.describe();

    // A negative depth that arrives from outside (a preset) is shown and edited with its sign.
    f.set ("mod1Target1Depth", -0.5f);
    EXPECT_NEAR (bar.getValue(), -0.5f, 1e-4f);
    bar.keyPressed (juce::KeyPress (juce::KeyPress::leftKey));
    EXPECT_NEAR (depth(), -0.52f, 0.005f);
}

TEST (RoutingRow, ARowGoneMidDragEndsTheDepthGesture)
{
    // RowFixture will not do here, as its row lives as long as the fixture; this one has to be
    // destroyed while its bar is being dragged.
    ClearedMatrix m;
    setPlain (m.processor, "mod3Source", (float) lfo);
    setPlain (m.processor, "mod3Target1Dest", (float) m.cutoff);
    setPlain (m.processor, "mod3Target1Depth", 0.3f);
    auto row = std::make_unique<RoutingRow> (m.processor.apvts, 3);
    row->setSize (1336, 56);
    // Moving the unique_ptr hands over ownership but leaves the row where it is, so this reference
    // stays good in the helper until the row is destroyed.
    auto& bar = row->getDepthBar();
    quarlow::test::expectARowGoneMidDragEndsTheDepthGesture (m.processor, std::move (row), bar, "mod3Target1Depth", 20.0f);
}

TEST (RoutingRow, PaintsEachStateWithItsOwnLeftBar)
{
    // Empty rows have no accent bar; complete ones show the source colour there, partial ones the warning.
    auto leftBar = [] (RowFixture& f) { return quarlow::test::paintComponent (f.row).getPixelAt (1, 28); };
    RowFixture empty, partial, full;
    partial.set ("mod1Source", (float) lfo);
    full.set ("mod1Source", (float) lfo);
    full.set ("mod1Target1Dest", (float) full.m.cutoff);
    full.set ("mod1Target1Depth", 0.3f);
    // The sampled pixel lies at x 1, inside the 16 pixel margin left of the slot column, and
    // halfway down the 56 pixel row, so none of the row's columns covers it.
    const auto e = leftBar (empty), p = leftBar (partial), c = leftBar (full);
    EXPECT_NE (e, p);
    EXPECT_NE (p, c);
    // Needed besides the other two, since empty and complete could both differ from partial and
    // still be alike. Only differences are compared, so the test does not depend on exact colours.
    EXPECT_NE (e, c);
}
} // namespace
