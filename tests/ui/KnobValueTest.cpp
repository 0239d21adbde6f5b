/*
 * Drives a Knob with simulated pointer, wheel, key and menu input and checks its geometry, value
 * handling, text entry, tooltips and painting. Unbound knobs are judged by getValue; knobs
 * attached to a ControlsProcessor parameter are judged by the plain value that arrives there and,
 * where a GestureCounter watches, by how the writes fall inside gestures. Many tests are tables of
 * rows run through one loop. Typed entry depends on order: the knob is painted first, because
 * painting sets the value line's bounds, and queued editor messages are delivered before the
 * result is read. For a size 1 knob, (52, 24) is the dial's centre and (52, 84) lies on the value
 * line.
 */
#include "ValueControlTestSupport.h"
#include "tessik/widgets/Knob.h"

namespace
{
using namespace tessik::widgets;
using quarlow::test::ControlsProcessor;
using quarlow::test::GestureCounter;
using quarlow::test::Pointer;
using TestKnob = quarlow::test::MenuProbe<Knob>;

TEST (Knob, GeometryBySize)
{
    struct Row
    {
        int size, width, height;
        float nominal, arc, body, ring, ringStroke, activeStroke, tolerance, dot;
    };
    // Sizes 7 and -1 are outside the known 0 to 3 and repeat the row of size 1, so an unknown size
    // falls back to that one instead of failing.
    const Row rows[] = {
        { 0, 44, 104, 44, 28, 30, 40, 3.5f, 4.25f, 5, 4 },     { 1, 104, 100, 48, 30, 34, 44, 4, 4.75f, 5.5f, 4 },
        { 2, 104, 108, 56, 38, 40, 52, 5, 5.75f, 6, 4.5f },    { 3, 96, 132, 80, 58, 60, 74, 7, 8, 8, 5 },
        { 7, 104, 100, 48, 30, 34, 44, 4, 4.75f, 5.5f, 4 },    { -1, 104, 100, 48, 30, 34, 44, 4, 4.75f, 5.5f, 4 },
    };
    for (const auto& r : rows)
    {
        // The constructor alone gives the knob its bounds; no setSize call comes before the check.
        Knob knob (r.size, false, false);
        EXPECT_EQ (knob.getWidth(), r.width) << r.size;
        EXPECT_EQ (knob.getHeight(), r.height) << r.size;
        const auto g = Knob::geometryFor (r.size);
        // Both arrays list the eight metrics in the same order, so index i in a failure message
        // names the same metric in each. Adding a metric means extending both arrays and the loop
        // bound.
        const float expected[] = { r.nominal, r.arc, r.body, r.ring, r.ringStroke, r.activeStroke, r.tolerance, r.dot };
        const float actual[] = { g.nominalDiameter, g.arcDiameter,  g.bodyDiameter,     g.ringDiameter,
                                 g.ringStroke,      g.activeStroke, g.ringHitTolerance, g.modulationDotDiameter };
        for (int i = 0; i < 8; ++i)
            EXPECT_FLOAT_EQ (actual[i], expected[i]) << "size " << r.size << " metric " << i;
    }

    // Scaling replaces the nominal diameter of 48 with 30 and multiplies the other metrics by 30 /
    // 48: the ring goes from 44 to 27.5 and its hit tolerance from 5.5 to 3.4375.
    const auto scaled = Knob::scaledGeometry (1, 30.0f);
    EXPECT_FLOAT_EQ (scaled.nominalDiameter, 30.0f);
    EXPECT_FLOAT_EQ (scaled.ringDiameter, 44.0f * 30.0f / 48.0f);
    EXPECT_FLOAT_EQ (scaled.ringHitTolerance, 5.5f * 30.0f / 48.0f);
}

TEST (Knob, DialSitsCentredAtTheTopAndShrinksWithItsComponent)
{
    struct Row
    {
        int width, height;
        juce::Rectangle<int> body; // the ink of the dial area, 1 pixel of anti-aliasing allowed
    };
    // Size 1: body 34 centred on (52, 24); 30 wide: d = 30, body 21.25 centred on (15, 15).
    const Row rows[] = { { 104, 100, { 35, 7, 34, 34 } }, { 30, 100, { 4, 4, 22, 22 } } };
    for (const auto& row : rows)
    {
        Knob knob (1, false, false);
        knob.setSize (row.width, row.height);
        auto image = quarlow::test::paintComponent (knob);
        // The dial takes a square as wide as the component, up to the nominal 48: 48 for the 104
        // wide knob, 30 for the narrow one. Cropping to that height keeps whatever is painted
        // further down out of the ink bounds.
        const int dialHeight = juce::jmin (row.width, 48);
        const auto ink = quarlow::test::inkBounds (image.getClippedImage ({ 0, 0, row.width, dialHeight }));
        EXPECT_NEAR (ink.getX(), row.body.getX(), 1) << row.width;
        EXPECT_NEAR (ink.getY(), row.body.getY(), 1) << row.width;
        EXPECT_NEAR (ink.getWidth(), row.body.getWidth(), 2) << row.width;
        EXPECT_NEAR (ink.getHeight(), row.body.getHeight(), 2) << row.width;
    }
}

TEST (Knob, DetentsSnapInsideTheInnerZoneAndPullSmoothlyOutToTheWidth)
{
    // A detent is a value, a capture width and a strength. With width 0.5 the inner zone reaches
    // 0.35 * 0.5 = 0.175 from the value.
    const std::vector<Knob::Detent> zero { { 0.0, 0.5, 0.82 } };
    // Expected result between the inner zone and the full width, where the pull fades along a
    // smoothstep. For 0.3 with width 0.5 and strength 0.82, t is about 0.615, the smoothstep about
    // 0.670, and the result about 0.135. It does not describe the inner zone: there t is 1 and 0.1
    // would come out as 0.018, while apply must return exactly 0.0.
    auto pulled = [] (double v, double target, double width, double strength)
    {
        const double inner = 0.35 * width;
        const double t = juce::jlimit (0.0, 1.0, 1.0 - (std::abs (v - target) - inner) / (width - inner));
        return v + (target - v) * strength * t * t * (3.0 - 2.0 * t);
    };
    struct Row
    {
        std::vector<Knob::Detent> detents;
        double attempted;
        bool fine;
        double expected;
    };
    // Shift cuts the width to a quarter (0.5 to 0.125) and the strength to 0.35 of itself (0.82 to
    // 0.287), so the inner zone shrinks to 0.35 * 0.125 = 0.04375. When two detents reach the
    // value only one of them pulls: at 0.5 between 0.4 and 0.6 the result is about 0.414, not a
    // blend that would stay at 0.5.
    const Row rows[] = {
        { zero, 0.1, false, 0.0 },                           // inside 0.175: exactly the detent
        { zero, 0.3, false, pulled (0.3, 0.0, 0.5, 0.82) },  // pulled, fading
        { zero, 0.6, false, 0.6 },                           // beyond the width
        { zero, 0.04, true, 0.0 },                           // Shift: snaps only within 0.04375
        { zero, 0.1, true, pulled (0.1, 0.0, 0.125, 0.287) }, // Shift: captures within 0.125, strength 0.287
        { zero, 0.2, true, 0.2 },
        { { { 0.4, 0.2, 1.0 }, { 0.6, 0.2, 1.0 } }, 0.5, false, pulled (0.5, 0.4, 0.2, 1.0) }, // the earlier of equals
        { { { 0.4, 0.2, 1.0 }, { 0.55, 0.2, 1.0 } }, 0.5, false, pulled (0.5, 0.55, 0.2, 1.0) }, // the nearer
        { {}, 0.3, false, 0.3 },
    };
    for (const auto& row : rows)
        EXPECT_NEAR (knob_detents::apply (row.detents, row.attempted, row.fine), row.expected, 1e-12)
            << row.attempted << " fine " << row.fine;

    // A NaN attempt comes back as NaN and is not drawn to a detent.
    EXPECT_TRUE (std::isnan (knob_detents::apply (zero, std::nan (""), false)));

    Knob knob (1, false, false);
    // Of these five, the NaN value, the zero width and the negative strength are dropped. The two
    // that remain keep their order, and the strength of 3.0 is limited to 1.0.
    knob.setDetents ({ { 0.0, 0.1, 1.0 }, { std::nan (""), 0.1, 1.0 }, { 0.5, 0.0, 1.0 }, { 0.5, 0.1, -1.0 }, { 0.7, 0.1, 3.0 } });
    ASSERT_EQ (knob.getDetents().size(), 2u);
    EXPECT_DOUBLE_EQ (knob.getDetents()[1].value, 0.7);
    EXPECT_DOUBLE_EQ (knob.getDetents()[1].strength, 1.0);
}

TEST (Knob, DragMovesAFullRangePer250PixelsAndTenTimesSlowerWithShift)
{
    struct Step
    {
        float dx, dy;
        bool shift;
    };
    struct Row
    {
        double start;
        std::vector<Step> steps; // pointer offsets from the press
        double expected;
    };
    // Rightward and upward movement add up, so (125, -125) counts as 250 pixels, a full range.
    // With Shift a full range takes 2500 pixels: 50 to the left from 0.5 gives 0.5 - 0.02 = 0.48.
    // Offsets are measured from the press, so a second step to -200 adds only 100 pixels: 0.4 +
    // 0.04 = 0.44. The last row shows the value stopping at the top of the range.
    const Row rows[] = {
        { 0.0, { { 0, -250, false } }, 1.0 },
        { 0.0, { { 125, -125, false } }, 1.0 },
        { 0.0, { { 0, -100, false } }, 0.4 },
        { 0.0, { { 0, -100, true } }, 0.04 },
        { 0.5, { { 0, 100, false } }, 0.1 },
        { 0.5, { { -50, 0, true } }, 0.48 },
        { 0.0, { { 0, -100, false }, { 0, -200, true } }, 0.44 }, // Shift pressed mid-drag: no jump, slower from there
        { 0.0, { { 0, -100, true }, { 0, -200, false } }, 0.44 },
        { 1.0, { { 0, -50, false } }, 1.0 },
    };
    for (const auto& row : rows)
    {
        Knob knob (1, false, false);
        knob.setValue (row.start, juce::dontSendNotification);
        Pointer pointer (knob);
        const juce::Point<float> press (52.0f, 24.0f);
        pointer.down (press);
        for (const auto& step : row.steps)
            pointer.drag (press + juce::Point<float> (step.dx, step.dy), step.shift ? Pointer::shift() : juce::ModifierKeys());
        // The release repeats the last drag position, so it adds no movement of its own.
        pointer.up (press + juce::Point<float> (row.steps.back().dx, row.steps.back().dy));
        EXPECT_NEAR (knob.getValue(), row.expected, 1e-9) << row.start << " " << row.steps.size();
    }
}

TEST (Knob, DragsSnapToDetentsButTheWheelAndTypedValuesDoNot)
{
    Knob knob (1, false, false);
    // Width 0.5 around 0.5 covers the whole range from 0 to 1, so a wheel step or typed value that
    // went through the detents would show it.
    knob.setDetents ({ { 0.5, 0.5, 1.0 } });
    Pointer pointer (knob);
    pointer.down ({ 52, 24 });
    pointer.drag ({ 52, 24 - 0.4f * 250 }); // 0.4 lies within 0.175 of 0.5
    pointer.up ({ 52, 24 - 0.4f * 250 });
    EXPECT_DOUBLE_EQ (knob.getValue(), 0.5);

    knob.setValue (0.0, juce::dontSendNotification);
    pointer.wheel (0.5f);
    EXPECT_GT (knob.getValue(), 0.0);
    EXPECT_LT (knob.getValue(), 0.2); // one notch, not pulled to 0.5

    // The value line has no bounds until the knob is painted, and the double-click below aims at
    // their centre.
    quarlow::test::paintComponent (knob);
    pointer.doubleClick (knob.getValueTextBounds().getCentre().toFloat());
    ASSERT_NE (knob.getInlineEditor(), nullptr);
    // 0.45 lies within the 0.175 snap zone, so reading back exactly 0.45 proves that typed values
    // bypass the detents.
    knob.getInlineEditor()->setText ("0.45", false);
    quarlow::test::pressKey (*knob.getInlineEditor(), juce::KeyPress::returnKey);
    // JUCE's TextEditor posts its return, escape and focus loss notices as messages, so the commit
    // is not seen until they are delivered.
    quarlow::test::deliverEditorMessages();
    EXPECT_DOUBLE_EQ (knob.getValue(), 0.45);
}

// What one user action on a knob bound to "cutoff" (20 Hz to 20 kHz, default 1 kHz) does.
TEST (Knob, EveryWriteReachesTheHostInsideExactlyOneGesture)
{
    const auto typeText = quarlow::test::typeOnValueLine<TestKnob>;
    const auto paste = quarlow::test::pasteFromMenu<TestKnob>;

    // Each row gives an action, the plain value expected afterwards and the number of gestures. -1
    // is below the 20 Hz minimum and so is no reachable value; it marks rows that name no exact
    // result. Rejected input leaves 5000 and opens no gesture at all. A finite number out of range
    // is limited, 50000 to 20000, but 1e999 overflows and is rejected like junk.
    const quarlow::test::EditRow<TestKnob> rows[] = {
        { "drag", [] (TestKnob&, Pointer& p) { p.down ({ 52, 24 }); p.drag ({ 52, 0 }); p.drag ({ 52, -20 }); p.up ({ 52, -20 }); }, -1.0f, 1 },
        { "alt-click", [] (TestKnob&, Pointer& p) { p.down ({ 52, 24 }, Pointer::alt()); p.up ({ 52, 24 }, Pointer::alt()); }, 1000.0f, 1 },
        { "double-click off the value line", [] (TestKnob&, Pointer& p) { p.doubleClick ({ 52, 24 }); }, 1000.0f, 1 },
        { "wheel", [] (TestKnob&, Pointer& p) { p.wheel (0.5f); }, -1.0f, 1 },
        { "arrow key", [] (TestKnob& k, Pointer&) { EXPECT_TRUE (k.keyPressed (juce::KeyPress (juce::KeyPress::upKey))); }, -1.0f, 1 },
        { "menu reset", [] (TestKnob& k, Pointer&) { k.handleContextMenuResult (3); }, 1000.0f, 1 },
        { "paste a number", paste ("250 Hz"), 250.0f, 1 },
        { "paste junk", paste ("hello"), 5000.0f, 0 },
        { "paste a lone sign", paste ("-"), 5000.0f, 0 },
        { "paste an overflow", paste ("1e999"), 5000.0f, 0 },
        { "typed value", typeText ("2k"), 2000.0f, 1 },
        { "typed with unit", typeText ("2.5 kHz"), 2500.0f, 1 },
        { "typed above the range", typeText ("50000"), 20000.0f, 1 },
        { "typed junk", typeText ("abc"), 5000.0f, 0 },
        { "typed nothing", typeText (""), 5000.0f, 0 },
        { "non-value key", [] (TestKnob& k, Pointer&) { EXPECT_FALSE (k.keyPressed (juce::KeyPress ('x'))); }, 5000.0f, 0 },
    };
    // The starting value of 5000 differs from the default of 1000, so a reset that did nothing
    // would be noticed.
    quarlow::test::expectEditsSeenByHost (
        rows, [] { return std::make_unique<TestKnob> (1, false, false); }, "cutoff", 5000.0, 0.01f);
}

TEST (Knob, AValueTypedAndCommittedByThePressThatStartsADragNestsNoGesture)
{
    ControlsProcessor processor;
    // Declared after the processor, so the knob is destroyed first, while the tree it is attached
    // to still exists.
    Knob knob (1, false, false);
    knob.attachToParameter (processor.tree, "cutoff");
    quarlow::test::paintComponent (knob);
    Pointer pointer (knob);
    pointer.doubleClick ({ 52, 84 });
    auto* editor = knob.getInlineEditor();
    ASSERT_NE (editor, nullptr);
    editor->setText ("2k", false);

    // Counting starts once the editor is open and filled, so only the press, the commit and the
    // drag are counted.
    GestureCounter counter (processor.param ("cutoff"));
    // Pressing the dial takes the focus from the editor; its commit arrives during the drag.
    pointer.down ({ 52, 24 });
    // Called through Component, where focusLost is public; being virtual, it still runs the
    // editor's own handling.
    static_cast<juce::Component*> (editor)->focusLost (juce::Component::focusChangedByMouseClick);
    quarlow::test::deliverEditorMessages();
    // The typed value must reach the parameter while the button is still down, before any drag
    // movement could change it.
    EXPECT_NEAR (processor.plain ("cutoff"), 2000.0f, 0.5f);
    pointer.drag ({ 52, 14 });
    pointer.up ({ 52, 14 });

    // The commit has to use the gesture the press already opened. Opening its own would give two
    // begins and a depth of 2.
    EXPECT_EQ (counter.begins, 1);
    EXPECT_EQ (counter.ends, 1);
    EXPECT_EQ (counter.maxDepth, 1);
    EXPECT_EQ (counter.changesOutsideGesture, 0);
}

TEST (Knob, AResetByADoubleClickNestsNoGestureInsideThePressThatStartedADrag)
{
    // A real double-click presses twice: the second press has begun a drag, and its gesture
    // covers the reset.
    ControlsProcessor processor;
    Knob knob (1, false, false);
    knob.attachToParameter (processor.tree, "cutoff");
    // Set before the counter exists, so this write is not counted, and away from the default so
    // that the reset is visible.
    knob.setValue (5000.0, juce::sendNotificationSync);
    GestureCounter counter (processor.param ("cutoff"));
    Pointer pointer (knob);
    const juce::Point<float> dial { 52, 24 };
    pointer.click (dial);
    pointer.down (dial);
    pointer.doubleClick (dial);
    pointer.up (dial);

    EXPECT_NEAR (processor.plain ("cutoff"), 1000.0f, 0.01f);
    // The total is left open because the earlier click is a press too; what matters is that every
    // begin has its end.
    EXPECT_EQ (counter.begins, counter.ends);
    EXPECT_EQ (counter.maxDepth, 1);
    EXPECT_EQ (counter.changesOutsideGesture, 0);
}

TEST (Knob, ADragCutShortByTheKnobGoingOrBindingElsewhereEndsItsGesture)
{
    using quarlow::test::CutShort;
    // Covers both ways a drag can lose its knob before the release: destruction, and attachment to
    // another parameter. A begin without an end would leave the host treating the parameter as
    // still being touched.
    for (const auto how : { CutShort::byGoing, CutShort::byBindingElsewhere })
        quarlow::test::expectACutShortDragEndsItsGesture<Knob> ([] { return std::make_unique<Knob> (1, false, false); }, how,
                                                                { 52, 24 }, { 52, 4 });
}

TEST (Knob, TypedEntryOpensOnlyOnThePaintedValueLine)
{
    TestKnob knob (1, false, false);
    Pointer pointer (knob);
    knob.handleContextMenuResult (6); // not painted yet: nowhere to type
    EXPECT_EQ (knob.getInlineEditor(), nullptr);

    quarlow::test::paintComponent (knob);
    EXPECT_EQ (knob.getValueTextBounds(), juce::Rectangle<int> (-4, 70, 112, 28)); // row 72..96 grown by 4 and 2

    knob.setValue (0.3, juce::dontSendNotification);
    pointer.doubleClick ({ 52, 84 });
    ASSERT_NE (knob.getInlineEditor(), nullptr);
    EXPECT_EQ (knob.getInlineEditor()->getText(), "0.30");
    EXPECT_EQ (knob.getInlineEditor()->getJustificationType(), juce::Justification::centred);
    EXPECT_EQ (knob.getInlineEditor()->getBounds(), knob.getValueTextBounds());

    // Escape throws the typed text away: 0.9 never reaches the value, which stays at 0.3.
    knob.getInlineEditor()->setText ("0.9", false);
    quarlow::test::pressKey (*knob.getInlineEditor(), juce::KeyPress::escapeKey);
    quarlow::test::deliverEditorMessages();
    EXPECT_EQ (knob.getInlineEditor(), nullptr);
    EXPECT_DOUBLE_EQ (knob.getValue(), 0.3);

    // Focus loss commits.
    knob.handleContextMenuResult (6);
    ASSERT_NE (knob.getInlineEditor(), nullptr);
    knob.getInlineEditor()->setText ("0.7", false);
    // Uses a different focus change cause from the mouse click case above; the text is committed
    // here as well.
    static_cast<juce::Component*> (knob.getInlineEditor())->focusLost (juce::Component::focusChangedDirectly);
    quarlow::test::deliverEditorMessages();
    EXPECT_EQ (knob.getInlineEditor(), nullptr);
    EXPECT_DOUBLE_EQ (knob.getValue(), 0.7);
}

TEST (Knob, DisabledKnobShowsNaAndIgnoresDragAndWheelButStillResetsAndOffersItsMenu)
{
    ControlsProcessor processor;
    TestKnob knob (1, false, false);
    knob.attachToParameter (processor.tree, "cutoff");
    knob.setValue (5000.0, juce::sendNotificationSync);
    knob.setEnabled (false);

    const auto image = quarlow::test::paintComponent (knob);
    // Painting a disabled knob leaves the value line empty, which is why the double-click further
    // down cannot open the editor.
    EXPECT_TRUE (knob.getValueTextBounds().isEmpty());
    int maxAlpha = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            maxAlpha = juce::jmax (maxAlpha, (int) image.getPixelAt (x, y).getAlpha());
    // Without this check a blank image would pass the opacity limit.
    EXPECT_GT (maxAlpha, 0);
    // 35 % of 255 is 89.25; the limit of 91 leaves a little room for rounding.
    EXPECT_LE (maxAlpha, 91); // drawn at 35 % opacity

    Pointer pointer (knob);
    pointer.down ({ 52, 24 });
    pointer.drag ({ 52, -100 });
    pointer.up ({ 52, -100 });
    pointer.wheel (1.0f);
    EXPECT_FLOAT_EQ (processor.plain ("cutoff"), 5000.0f);

    // The menu stays available while the knob is disabled, unlike dragging and the wheel.
    pointer.rightDown ({ 52, 24 });
    EXPECT_EQ (knob.menusShown, 1);

    pointer.doubleClick ({ 52, 84 }); // no value line while disabled: a reset
    EXPECT_EQ (knob.getInlineEditor(), nullptr);
    EXPECT_FLOAT_EQ (processor.plain ("cutoff"), 1000.0f);
}

TEST (Knob, FormatterLabelAndTooltip)
{
    Knob knob (1, false, false);
    knob.setLabel ("Cutoff");
    EXPECT_EQ (knob.getTitle(), "Cutoff");
    knob.setValueFormatter ([] (double v) { return juce::String (v * 100.0, 0) + "%"; });
    EXPECT_EQ (knob.formatValue (0.5), "50%");
    // A null formatter brings back the default text with two decimals.
    knob.setValueFormatter (nullptr);
    EXPECT_EQ (knob.formatValue (0.5), "0.50");

    struct Row
    {
        const char* base;
        const char* described;
        bool modulated;
        const char* expected;
    };
    // The modulation hint needs both a modulated knob and a non-empty description. The line break
    // appears only when there is a base text to separate from the hint.
    const Row rows[] = {
        { "B", "T", true, "B\nT  -  Ctrl-drag to adjust, right-click for slots" },
        { "", "T", true, "T  -  Ctrl-drag to adjust, right-click for slots" },
        { "B", "", true, "B" },
        { "B", "T", false, "B" },
    };
    for (const auto& row : rows)
    {
        Knob k (1, false, row.modulated);
        // The callback captures its own String by value and so does not depend on the row.
        const juce::String described = row.described;
        k.setModulationInfoCallbacks ([described] { return described; }, nullptr);
        k.setTooltip (row.base);
        EXPECT_EQ (k.getTooltip(), row.expected);
    }

    Knob routed (1, false, true);
    routed.setTooltip ("B");
    // Routing mode adds its own hint after the base text. This knob has no description callback,
    // so clearing the mode leaves just the base text.
    routed.setRoutingMode (2, juce::Colours::red, nullptr, nullptr, [] (float) {}, nullptr);
    EXPECT_EQ (routed.getTooltip(), "B\nRouting mode - drag to set depth, Esc to exit");
    routed.clearRoutingMode();
    EXPECT_EQ (routed.getTooltip(), "B");
}

TEST (Knob, AttachingAnUnknownParameterLeavesTheKnobAsItIs)
{
    ControlsProcessor processor;
    Knob knob (1, false, false);
    knob.attachToParameter (processor.tree, "amount");
    // A failed lookup must not drop the existing binding: the next write still reaches "amount",
    // and the double-click value remains that parameter's default of 0.25.
    knob.attachToParameter (processor.tree, "noSuchParameter");
    knob.setValue (0.75, juce::sendNotificationSync);
    EXPECT_FLOAT_EQ (processor.plain ("amount"), 0.75f);
    EXPECT_DOUBLE_EQ (knob.getDoubleClickReturnValue(), 0.25);
}

TEST (Knob, RebindingLeavesTheParameterItLeavesAlone)
{
    quarlow::test::expectRebindingLeavesTheOldParameterAlone<Knob> ([] { return std::make_unique<Knob> (1, false, false); });
}
} // namespace

namespace
{
using KnobBody = quarlow::test::ThemeSandbox;

// The knob's shaded body is kept as pixels: a new overlay colour, a new size or the light
// reaching it show on the next paint, as they do on a knob painted for the first time.
TEST_F (KnobBody, KeptBodyFollowsThemeSizeAndLight)
{
    // The shared parent lets both knobs be placed at the same spot, so light that depends on
    // position falls on them alike.
    juce::Component top;
    top.setBounds (0, 0, 300, 200);
    tessik::widgets::Knob knob (1, false, false);
    top.addAndMakeVisible (knob);
    knob.setBounds (40, 40, 80, 90);

    // Compares the long-lived knob with one made just now, which has no pixels kept from earlier
    // and must draw its body with the current theme, size and light. Any difference means the kept
    // body is stale.
    auto matchesAFreshKnob = [&] (const char* what) {
        tessik::widgets::Knob fresh (1, false, false);
        top.addAndMakeVisible (fresh);
        fresh.setBounds (knob.getBounds());
        const auto kept = quarlow::test::paintComponent (knob);
        EXPECT_EQ (quarlow::test::largestChannelDifference (kept, quarlow::test::paintComponent (fresh)), 0) << what;
        top.removeChildComponent (&fresh);
        return kept;
    };
    auto before = matchesAFreshKnob ("first");
    // The changes build on each other: the light is tested with the new overlay colour in place,
    // and the size with both.
    const std::pair<const char*, std::function<void()>> changes[] = {
        { "overlay colour", [] {
             auto theme = tessik::theme::makeDefaultTheme();
             theme.colours[tessik::theme::ColourRole::surfaceOverlay] = juce::Colour (0xff8a3040);
             tessik::theme::activeTheme().assign (theme);
         } },
        { "light", [] { tessik::theme::wellLight = { true, { 150.0f, 0.0f }, 200.0f, 1.0f }; } },
        { "size", [&] { knob.setSize (100, 110); } },
    };
    for (const auto& [what, change] : changes)
    {
        change();
        const auto now = matchesAFreshKnob (what);
        // Only images of equal size can be compared pixel by pixel, so the size change skips this
        // step. For the others it proves that the change is visible; otherwise matching a fresh
        // knob would say nothing about refreshing the kept body.
        if (now.getBounds() == before.getBounds()) {
            EXPECT_GT (quarlow::test::largestChannelDifference (now, before), 2) << what << " left the look unchanged";
        }
        // The next change is measured against the look just before it, not against the first
        // paint.
        before = now;
    }
}
} // namespace
