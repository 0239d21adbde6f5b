/*
 * Exercises ScrubField, a slider that shows a label and a value and can be scrubbed, typed into,
 * pasted into, reset, and used as a drop target for modulation sources. Simulated pointer and key
 * input goes in through Pointer and the helpers of quarlow::test, and results are read back from
 * the field, a painted image or an attached parameter. Tests that need the context menu use
 * TestField, which counts menus, holds a clipboard of its own and keeps the last result handler.
 * Where the value text lies is known only after a paint, so tests that depend on it paint first.
 * Menus after a drop, typed entry and the MIDI learn pulse finish through messages, which have to
 * be pumped before checking.
 */
#include "ValueControlTestSupport.h"
#include "tessik/type/TypeScale.h"
#include "tessik/widgets/ScrubField.h"

namespace
{
using namespace tessik::widgets;
using quarlow::test::Pointer;
using quarlow::test::describeMenu;
using quarlow::test::dropPayload;
using TestField = quarlow::test::MenuProbe<ScrubField>;

// Rounds up, because the field reports its text bounds in whole pixels. Callers pass style 6 for
// value text and 13 for the label and the dot count, and these must match the fonts the field
// paints with or the expected bounds shift.
int widthOf (int style, const juce::String& text)
{
    return (int) std::ceil (tessik::type::font (style).getStringWidthFloat (text));
}

TEST (ScrubField, KindsSetSizeStyleAndDragMode)
{
    struct Row
    {
        int kind, width, height;
        juce::Slider::SliderStyle style;
        bool velocity;
        juce::MouseCursor::StandardCursorType cursor;
    };
    using S = juce::Slider;
    using C = juce::MouseCursor;
    // Kind 9 stands for a number without a layout of its own: it gets the size, style and cursor
    // of kind 1. Kinds 4 and 5 are the two that drag along a track instead of by velocity.
    const Row rows[] = {
        { 0, 104, 24, S::LinearVertical, true, C::UpDownResizeCursor },   { 1, 160, 24, S::LinearVertical, true, C::UpDownResizeCursor },
        { 2, 104, 24, S::LinearVertical, true, C::UpDownResizeCursor },   { 3, 104, 48, S::LinearVertical, true, C::UpDownResizeCursor },
        { 4, 216, 24, S::LinearHorizontal, false, C::LeftRightResizeCursor }, { 5, 48, 152, S::LinearVertical, false, C::UpDownResizeCursor },
        { 9, 160, 24, S::LinearVertical, true, C::UpDownResizeCursor },
    };
    for (const auto& row : rows)
    {
        ScrubField field (row.kind, false);
        EXPECT_EQ (field.getWidth(), row.width) << row.kind;
        EXPECT_EQ (field.getHeight(), row.height) << row.kind;
        EXPECT_EQ (field.getSliderStyle(), row.style) << row.kind;
        EXPECT_EQ (field.getVelocityBasedMode(), row.velocity) << row.kind;
        // The two modes exclude each other: a velocity drag counts movement from the current
        // value, so jumping to the mouse on the press would spoil it.
        EXPECT_EQ (field.getSliderSnapsToMousePosition(), ! row.velocity) << row.kind;
        EXPECT_TRUE (field.getMouseCursor() == juce::MouseCursor (row.cursor)) << row.kind;
        EXPECT_TRUE (field.getWantsKeyboardFocus());
    }
}

// The value a scrub of ten 10-pixel steps upwards leaves, from 0.5.
double scrubbed (int kind, bool shift)
{
    // Starts in the middle of the range, so that a normal scrub has room to rise. If it ran into
    // the upper end, the ratio between normal and fine scrubs would come out too small.
    ScrubField field (kind, false);
    field.setValue (0.5, juce::dontSendNotification);
    Pointer pointer (field);
    const juce::Point<float> press (20.0f, 12.0f);
    pointer.down (press, shift ? Pointer::shift() : juce::ModifierKeys());
    // Moves in equal steps, since a velocity drag depends on the distance between events and not
    // just on the end point. The y position goes from 12 through 2 down to -88, where the button
    // is released.
    for (int i = 1; i <= 10; ++i)
        pointer.drag (press - juce::Point<float> (0.0f, 10.0f * (float) i), shift ? Pointer::shift() : juce::ModifierKeys());
    pointer.up (press - juce::Point<float> (0.0f, 100.0f));
    return field.getValue();
}

TEST (ScrubField, ShiftScrubsTenTimesMoreSlowlyExceptOnTheTrackKinds)
{
    for (int kind : { 0, 1, 2, 3 })
    {
        const double normal = scrubbed (kind, false) - 0.5;
        const double fine = scrubbed (kind, true) - 0.5;
        ASSERT_GT (normal, 0.0) << kind; // up raises the value
        EXPECT_NEAR (normal / fine, 10.0, 0.01) << kind;
    }
    // These kinds take the value from where the pointer is on the track, so the same end point
    // must give the same value with or without shift.
    for (int kind : { 4, 5 })
        EXPECT_DOUBLE_EQ (scrubbed (kind, false), scrubbed (kind, true)) << kind;
}

TEST (ScrubField, EveryWriteReachesTheHostInsideExactlyOneGesture)
{
    const auto typeText = quarlow::test::typeOnValueLine<TestField>;
    const auto paste = quarlow::test::pasteFromMenu<TestField>;
    // Each row has an action, the value it should leave and a last number that is 0 just for the
    // two junk texts. Those keep the starting 0.6, so refused text must not open a gesture either.
    // The three resets (alt-click, double-click and menu) all arrive at 0.25. The scrub makes two
    // steps of 10 pixels upwards, from y 12 to -8.
    const quarlow::test::EditRow<TestField> rows[] = {
        { "scrub", [] (TestField&, Pointer& p) { p.down ({ 20, 12 }); p.drag ({ 20, 2 }); p.drag ({ 20, -8 }); p.up ({ 20, -8 }); }, -1.0f, 1 },
        { "alt-click", [] (TestField&, Pointer& p) { p.down ({ 20, 12 }, Pointer::alt()); }, 0.25f, 1 },
        { "double-click off the value", [] (TestField&, Pointer& p) { p.doubleClick ({ 1, 1 }); }, 0.25f, 1 },
        { "wheel", [] (TestField&, Pointer& p) { p.wheel (0.5f); }, -1.0f, 1 },
        { "arrow key", [] (TestField& f, Pointer&) { f.keyPressed (juce::KeyPress (juce::KeyPress::downKey)); }, -1.0f, 1 },
        { "menu reset", [] (TestField& f, Pointer&) { f.handleContextMenuResult (3); }, 0.25f, 1 },
        { "paste", paste ("0.8"), 0.8f, 1 },
        { "paste a percentage", paste ("30%"), 0.3f, 1 },
        { "paste junk", paste ("hello"), 0.6f, 0 },
        { "typed", typeText ("50"), 0.5f, 1 }, // 50 into a 0 to 1 parameter means 50 %
        { "typed below the range", typeText ("-3"), 0.0f, 1 },
        { "typed junk", typeText ("abc"), 0.6f, 0 },
    };
    quarlow::test::expectEditsSeenByHost (
        rows,
        []
        {
            // Kind 1 is 160 pixels wide with its value at the right, which is why the double-click
            // at { 1, 1 } in the rows misses the value and resets instead of opening the text
            // entry.
            auto field = std::make_unique<TestField> (1, false);
            field->setLabel ("AMT");
            return field;
        },
        "amount", 0.6, 1e-5f);
}

TEST (ScrubField, AResetByADoubleClickNestsNoGestureInsideThePressThatStartedAScrub)
{
    quarlow::test::ControlsProcessor processor;
    ScrubField field (1, false);
    field.setLabel ("AMT");
    field.attachToParameter (processor.tree, "amount");
    // Moves the parameter away from the 0.25 a reset gives, so that the reset shows. The gesture
    // counter is attached after this write and therefore doesn't see it.
    field.setValue (0.6, juce::sendNotificationSync);
    quarlow::test::GestureCounter counter (processor.param ("amount"));
    Pointer pointer (field);
    const juce::Point<float> label { 1, 1 };
    // One whole click, then a second press that is still held when the double-click arrives. The
    // reset thus comes while the press may have a gesture open, and has to share it or close it
    // first.
    pointer.click (label);
    pointer.down (label);
    pointer.doubleClick (label);
    pointer.up (label);

    EXPECT_NEAR (processor.plain ("amount"), 0.25f, 1e-5f);
    EXPECT_EQ (counter.begins, counter.ends);
    // A depth of 2 would mean that a second begin reached the parameter before the first had its
    // end. Equal begins and ends alone would not reveal that.
    EXPECT_EQ (counter.maxDepth, 1);
    EXPECT_EQ (counter.changesOutsideGesture, 0);
}

TEST (ScrubField, AScrubCutShortByTheFieldGoingEndsItsGesture)
{
    // The editor closed while the mouse still holds the field.
    quarlow::test::expectACutShortDragEndsItsGesture<ScrubField> ([] { return std::make_unique<ScrubField> (1, false); },
                                                                  quarlow::test::CutShort::byGoing, { 20, 12 }, { 20, 2 });
}

TEST (ScrubField, RebindingLeavesTheParameterItLeavesAlone)
{
    quarlow::test::expectRebindingLeavesTheOldParameterAlone<ScrubField> ([] { return std::make_unique<ScrubField> (1, false); });
}

TEST (ScrubField, ATextParserReplacesTheValueParserForTypingAndPasting)
{
    TestField field (0, false);
    field.setRange (0.0, 10.0);
    field.setTextParser ([] (const juce::String& t) -> std::optional<double>
                         {
                             if (t == "max")
                                 return 10.0;
                             return std::nullopt;
                         });
    // Result 5 is the menu's paste entry, and it reads the probe's own clipboard text.
    field.clipboard = "max";
    field.handleContextMenuResult (5);
    EXPECT_DOUBLE_EQ (field.getValue(), 10.0);
    // "3" is a valid number inside the range of 0 to 10, so the value staying at 10 shows that an
    // empty result from the parser means refusal. The field must not fall back to its usual number
    // parsing.
    field.clipboard = "3";
    field.handleContextMenuResult (5); // the parser refuses it
    EXPECT_DOUBLE_EQ (field.getValue(), 10.0);
}

TEST (ScrubField, LabelLeftValueRightAndTypedEntryOverTheValue)
{
    TestField field (1, false);
    field.setLabel ("RATE");
    field.setRange (0.0, 10.0);
    field.setValue (2.0, juce::dontSendNotification);
    field.setValueFormatter ([] (double v) { return juce::String (v, 2) + " Hz"; });
    // Painting is what records where the value text lies. Both the bounds below and the hit test
    // of the double-click need it.
    quarlow::test::paintComponent (field);

    const int W = widthOf (6, "2.00 Hz");
    // The text ends 8 pixels before the right edge of the 160 pixel field, at 152. With a text 40
    // pixels wide it would start at 112.
    EXPECT_EQ (field.getValueTextBounds(), juce::Rectangle<int> (152 - W, 0, W, 24));
    EXPECT_EQ (field.getValueJustification(), juce::Justification::right);

    Pointer pointer (field);
    pointer.doubleClick ({ 10, 12 }); // on the label: reset
    // No parameter is attached, and the reset leaves 0, which is the lower end of the range set
    // above.
    EXPECT_DOUBLE_EQ (field.getValue(), 0.0);
    EXPECT_FALSE (field.isEditing());

    field.setValue (2.0, juce::dontSendNotification);
    pointer.doubleClick ({ (float) (152 - W / 2), 22 }); // within 4 pixels below the value text still counts
    ASSERT_TRUE (field.isEditing());
    auto* editor = field.getInlineEditor();
    ASSERT_NE (editor, nullptr);
    EXPECT_EQ (editor->getText(), "2.00 Hz");
    // The editor is the text's rectangle grown by 4 pixels at each side and by 2 above and below,
    // so it starts at y -2 and is 24 + 4 = 28 high. It may therefore reach beyond the field.
    EXPECT_EQ (editor->getBounds(), juce::Rectangle<int> (152 - W - 4, -2, W + 8, 28));
    EXPECT_EQ (editor->getJustificationType(), juce::Justification::right);
    EXPECT_EQ (editor->getBorder(), juce::BorderSize<int> (0));

    field.setSize (200, 30); // an open editor follows the field
    // After a resize the painted text position no longer holds, so the editor takes the inner
    // area: 8 pixels in from the sides and 2 from top and bottom, which makes 200 - 16 = 184 by 30
    // - 4 = 26.
    EXPECT_EQ (editor->getBounds(), juce::Rectangle<int> (8, 2, 184, 26));

    editor->setText ("7.5 Hz", false);
    // A juce::TextEditor reports its return key through a posted message, so the entry closes and
    // the value changes only once messages are delivered. The unit in "7.5 Hz" does not stop the
    // number from being read.
    quarlow::test::pressKey (*editor, juce::KeyPress::returnKey);
    quarlow::test::deliverEditorMessages();
    EXPECT_FALSE (field.isEditing());
    EXPECT_DOUBLE_EQ (field.getValue(), 7.5);
}

TEST (ScrubField, ValueTextBoundsByKind)
{
    struct Row
    {
        int kind;
        const char* label;
        std::function<juce::Rectangle<int> (int W)> expected;
        juce::Justification justification;
    };
    // W is the measured width of the value text. Kinds 0, 1 and 4 fit the bounds to it: kind 0
    // centres it on 8 + 44 = 52, so a width of 25 starts at 52 - 12 = 40, while kinds 1 and 4 end
    // 8 pixels before the right edge. Kinds 3 and 5 give the value a fixed row whatever its width.
    // Kind 9 shows no value, hence the empty rectangle.
    const Row rows[] = {
        { 0, "", [] (int W) { return juce::Rectangle<int> (8 + 44 - W / 2, 0, W, 24); }, juce::Justification::centred },
        { 1, "", [] (int W) { return juce::Rectangle<int> (152 - W, 0, W, 24); }, juce::Justification::right },
        { 3, "GAIN", [] (int) { return juce::Rectangle<int> (8, 20, 88, 28); }, juce::Justification::centred },
        { 4, "", [] (int W) { return juce::Rectangle<int> (208 - W, 0, W, 24); }, juce::Justification::right },
        { 5, "LVL", [] (int) { return juce::Rectangle<int> (0, 4, 48, 24); }, juce::Justification::centred },
        { 9, "X", [] (int) { return juce::Rectangle<int>(); }, juce::Justification::centred },
    };
    for (const auto& row : rows)
    {
        ScrubField field (row.kind, false);
        field.setLabel (row.label);
        field.setValue (0.5, juce::dontSendNotification);
        quarlow::test::paintComponent (field);
        EXPECT_EQ (field.getValueTextBounds(), row.expected (widthOf (6, "0.50"))) << row.kind;
        EXPECT_EQ (field.getValueJustification(), row.justification) << row.kind;
    }
}

TEST (ScrubField, BipolarValuesShowTheirSign)
{
    // Reference: a plain field whose formatter gives the expected text, painted with the same fonts.
    struct Row
    {
        double value;
        const char* shown;
    };
    // A value that rounds to zero in its text takes no sign.
    for (auto row : { Row { 0.5, "+0.50" }, Row { -0.5, "-0.50" }, Row { 0.0, "0.00" }, Row { 0.001, "0.00" } })
    {
        // Both fields share kind, range and value, so the number text is the one thing that may
        // differ between the two images.
        ScrubField bipolar (0, true);
        bipolar.setRange (-1.0, 1.0);
        bipolar.setValue (row.value, juce::dontSendNotification);
        ScrubField reference (0, false);
        reference.setRange (-1.0, 1.0);
        reference.setValue (row.value, juce::dontSendNotification);
        const juce::String shown = row.shown;
        reference.setValueFormatter ([shown] (double) { return shown; });
        EXPECT_TRUE (quarlow::test::imagesEqual (quarlow::test::paintComponent (bipolar), quarlow::test::paintComponent (reference)))
            << row.shown;
    }

    ScrubField described (0, true);
    described.setRange (-1.0, 1.0);
    described.setValue (0.5, juce::dontSendNotification);
    // An info callback that returns an empty text still puts a mark before the value, and the text
    // bounds must include it together with the plus sign. The expected text goes through
    // CharPointer_UTF8 because juce::String takes a plain char pointer as ASCII.
    described.setModulationInfoCallbacks ([] { return juce::String(); }, nullptr);
    quarlow::test::paintComponent (described);
    EXPECT_EQ (described.getValueTextBounds().getWidth(), widthOf (6, juce::String (juce::CharPointer_UTF8 ("\xe2\x80\xa2 +0.50"))));
}

TEST (ScrubField, VerticalTrackLayoutOfTheTallKind)
{
    ScrubField field (5, false);
    field.setLabel ("LVL");
    field.setRange (0.0, 1.0);
    field.setValue (0.0, juce::dontSendNotification);
    const auto image = quarlow::test::paintComponent (field);
    // Value row 4..28, label row 124..148, track 32..120 on column 24, thumb (radius 4) at the bottom.
    EXPECT_EQ (image.getPixelAt (24, 30).getAlpha(), 0);
    // Both points lie on the track, one near its upper end and one near its lower end, so it is
    // drawn over its length even at value 0.
    EXPECT_GT (image.getPixelAt (24, 40).getAlpha(), 0);
    EXPECT_GT (image.getPixelAt (24, 100).getAlpha(), 0);
    EXPECT_GT (image.getPixelAt (27, 120).getAlpha(), 0); // the thumb is wider than the track
    // Column 27 is 3 pixels beside the centre: inside the thumb's radius of 4 but outside the
    // track. It is painted only at the height where the thumb is.
    EXPECT_EQ (image.getPixelAt (27, 100).getAlpha(), 0);
    EXPECT_FALSE (quarlow::test::inkBounds (image.getClippedImage ({ 0, 124, 48, 24 })).isEmpty());

    // At the upper end of the range the thumb's centre moves from y 120 to 32, so the two pixels
    // in column 27 change places.
    field.setValue (1.0, juce::dontSendNotification);
    const auto top = quarlow::test::paintComponent (field);
    EXPECT_GT (top.getPixelAt (27, 32).getAlpha(), 0);
    EXPECT_EQ (top.getPixelAt (27, 120).getAlpha(), 0);
}

TEST (ScrubField, DropsTakeOnlyTheFirstSevenSources)
{
    struct Row
    {
        juce::var description;
        int source;
    };
    // Names are matched with their case, so "LFO1" gives nothing where "lfo1" gives 5. Numbers
    // count only as integers, and 2.0 is refused although 2 would lie in the range of 1 to 7.
    const Row rows[] = { { "velocity", 1 }, { "lfo1", 5 }, { "dcw2Env", 7 }, { "filterEnv", 0 }, { "macro1", 0 },
                         { "LFO1", 0 },     { 7, 7 },      { 8, 0 },        { 0, 0 },           { 2.0, 0 } };
    for (const auto& row : rows)
    {
        const int parsed = ScrubField::sourceFromDescription (row.description);
        // The parser passes an integer through as it is, so 8 comes back as 8. The limit of seven
        // is applied by the field, which then shows no interest and reports no source.
        EXPECT_EQ (parsed, row.description.isInt() ? (int) row.description : row.source) << row.description.toString();

        TestField field (1, false);
        field.setAcceptsModulationDrops (true);
        EXPECT_EQ (field.isInterestedInDragSource (dropPayload (row.description)), row.source != 0) << row.description.toString();

        int dropped = 0;
        field.setOnSourceDropped ([&dropped] (int s) { dropped = s; });
        field.itemDragEnter (dropPayload (row.description));
        // The hover mark appears for refused sources too, since entering does not ask whether the
        // source is one the field takes. The drop clears it in both cases.
        EXPECT_TRUE (field.isDropHovering());
        field.itemDropped (dropPayload (row.description));
        EXPECT_FALSE (field.isDropHovering());
        EXPECT_EQ (dropped, row.source) << row.description.toString();
        // The menu after a drop is opened by a later message, so counting before the queue has run
        // would find none.
        quarlow::test::catchUp();
        EXPECT_EQ (field.menusShown, row.source != 0 ? 1 : 0) << row.description.toString();
    }

    int menus = 0;
    auto field = std::make_unique<TestField> (1, false);
    // The count is kept outside the field, because the field is deleted between the drop and the
    // message that would open its menu. That message must do nothing then.
    field->sharedMenuCount = &menus;
    field->setOnSourceDropped ([] (int) {});
    field->itemDropped (dropPayload ("key"));
    field.reset();
    quarlow::test::catchUp();
    EXPECT_EQ (menus, 0);

    ScrubField off (1, false);
    off.setAcceptsModulationDrops (true);
    off.itemDragEnter (dropPayload ("key"));
    off.setSourceHighlight (true, juce::Colours::red);
    // Switching drops off in the middle of a hover has to clear the mark itself, as no drag exit
    // follows here.
    off.setAcceptsModulationDrops (false);
    EXPECT_FALSE (off.isDropHovering());
    EXPECT_FALSE (off.isInterestedInDragSource (dropPayload ("key")));
}

TEST (ScrubField, MenuMatchesTheKnobsWithoutAnExtensionAndItsResultsAct)
{
    TestField field (1, false);
    int chosen = 0, toggles = 0, reveals = 0, removes = 0;
    field.setModulationSources ({ "a", "b" }, [&] (int i) { chosen = i; });
    field.setModulationInfoCallbacks ([] { return juce::String ("a to rate"); }, [&] { ++removes; });
    field.setDepthCallbacks ([] { return 0.0f; }, nullptr, [] (float) {}, nullptr);
    field.setOnMidiLearnToggle ([&] { ++toggles; });
    field.setOnRevealInMatrix ([&] { ++reveals; });
    // Source entries get 100 plus their place in the list, starting at 1, so 102 below reports
    // source 2. The other entries have fixed numbers, which the calls below and the other tests
    // pass in directly.
    EXPECT_EQ (describeMenu (field.buildContextMenu()),
               "[a to rate]|300:custom|-|Modulate from>|101:a|102:b|8:Remove modulation|-|2:MIDI learn|"
               "3:Reset to default|4:Copy value|5:Paste value|6:Enter value...|-|7:Reveal in matrix");

    field.handleContextMenuResult (102);
    EXPECT_EQ (chosen, 2);
    field.handleContextMenuResult (2);
    field.handleContextMenuResult (7);
    field.handleContextMenuResult (8);
    EXPECT_EQ (toggles, 1);
    EXPECT_EQ (reveals, 1);
    EXPECT_EQ (removes, 1);
    field.setValue (0.3, juce::dontSendNotification);
    field.handleContextMenuResult (4);
    // Copying takes the plain number, "0.3", and not the "0.30" the field displays.
    EXPECT_EQ (field.clipboard, juce::String (0.3));

    field.handleContextMenuResult (6); // not painted: typed entry covers the inner area
    ASSERT_NE (field.getInlineEditor(), nullptr);
    EXPECT_EQ (field.getInlineEditor()->getBounds(), juce::Rectangle<int> (8, 2, 144, 20));

    std::function<void (int)> handler;
    {
        TestField gone (1, false);
        Pointer (gone).rightDown ({ 10, 10 });
        ASSERT_EQ (gone.menusShown, 1);
        // The handler is copied out so that it outlives the field, as when a menu is answered
        // after its field has gone. Reset and typed entry would both work on the deleted field, so
        // the handler has to notice and return.
        handler = gone.lastResult;
    }
    handler (3);
    handler (6);
}

TEST (ScrubField, MidiLearnPulsesARingWhileArmed)
{
    ScrubField field (1, false);
    const auto before = quarlow::test::paintComponent (field);
    field.setMidiLearnActive (true);
    EXPECT_TRUE (field.isPulsing());
    // The ring shows in the first paint after arming, before any message has moved the pulse.
    EXPECT_FALSE (quarlow::test::imagesEqual (before, quarlow::test::paintComponent (field)));
    ASSERT_TRUE (quarlow::test::pumpMessagesUntil ([&] { return field.getPulsePhase() > 0.0f; }));
    field.setMidiLearnActive (false);
    EXPECT_FALSE (field.isPulsing());
    // The phase goes back to exactly 0 and doesn't stay where the pulse stopped, and the field
    // looks as it did before arming.
    EXPECT_EQ (field.getPulsePhase(), 0.0f);
    EXPECT_TRUE (quarlow::test::imagesEqual (before, quarlow::test::paintComponent (field)));
}

TEST (ScrubField, SourceDotsAfterTheLabelAndTheTooltip)
{
    auto paintWithDots = [] (int count)
    {
        ScrubField field (1, false);
        field.setLabel ("RATE");
        field.setModulationInfoCallbacks ([] { return juce::String ("x"); }, nullptr);
        std::vector<ScrubField::SourceDot> dots ((size_t) count, { 1, juce::Colours::red });
        field.setSourceDotProvider ([dots] { return dots; });
        return quarlow::test::paintComponent (field);
    };
    const int lw = widthOf (13, "RATE");
    const auto three = paintWithDots (3), four = paintWithDots (4);
    // "+1" starts 2 pixels after the third dot's slot.
    const int plusX = (int) std::floor (8.0f + (float) lw + 5.0f + 3.0f * 5.5f) + 2;
    const auto extra = four.getClippedImage ({ plusX, 0, widthOf (13, "+1"), 24 });
    const auto none = three.getClippedImage ({ plusX, 0, widthOf (13, "+1"), 24 });
    EXPECT_FALSE (quarlow::test::imagesEqual (extra, none));

    ScrubField field (1, false);
    field.setDescription ("Rate of the LFO.");
    EXPECT_EQ (field.getTooltip(), "Rate of the LFO.");
    field.setModulationInfoCallbacks ([] { return juce::String ("LFO 1 +20%"); }, nullptr);
    // The description and the modulation line are joined by a line break. Without a description
    // the break must go too, or the tooltip would start with an empty line.
    EXPECT_EQ (field.getTooltip(), "Rate of the LFO.\nLFO 1 +20%  -  click badge or right-click for depth");
    field.setDescription ({});
    EXPECT_EQ (field.getTooltip(), "LFO 1 +20%  -  click badge or right-click for depth");
}
} // namespace
