/*
 * Covers what a knob adds for modulation: its context menu, drops of a source, depth dragging, the
 * painted rings and the pulse timer. The owner supplies callbacks, and the knob decides from them
 * which menu items appear and which kind of drag a press starts. Edits reported in pairs must end
 * as often as they begin, also when a drag is interrupted or a menu disappears. Menus and timer
 * ticks arrive on later messages, so the tests pump the queue and check that a destroyed knob is
 * not used. Painting is judged by single pixels at known radii and angles.
 */
#include "ValueControlTestSupport.h"
#include "tessik/widgets/DepthSliderItem.h"
#include "tessik/widgets/Knob.h"
#include "tessik/widgets/SourceDragDescription.h"
#include "tessik/type/TypeScale.h"

namespace
{
using namespace tessik::widgets;
using quarlow::test::ControlsProcessor;
using quarlow::test::GestureCounter;
using quarlow::test::Pointer;
using quarlow::test::describeMenu;
using quarlow::test::dropPayload;
using TestKnob = quarlow::test::MenuProbe<Knob>;

// The centre of a size-1 knob in its 104 x 100 component, and the point at angle a on a circle.
const juce::Point<float> centre (52.0f, 24.0f);
// Rounds to whole pixels so the result can be used directly with getPixelAt. Angles run clockwise
// from 12 o'clock, as the painting tests use them.
juce::Point<int> onCircle (float radius, float angle)
{
    return knob_geometry::pointOnCircle (centre, radius, angle).roundToInt();
}

TEST (KnobMenu, ItemsAndIdsFollowWhatTheOwnerInstalled)
{
    // The expected menu is written as one string: items are joined by "|", each as id and text, a
    // "-" is a separator, a ">" opens a submenu and brackets hold a header. One comparison thus
    // covers order, ids and separators together.
    struct Row
    {
        const char* name;
        std::function<void (Knob&)> setUp;
        const char* expected;
    };
    const juce::StringArray names { "LFO 1", "Env 2", "Macro 1" };
    auto sources = [names] (Knob& k) { k.setModulationSources (names, [] (int) {}); };
    auto described = [sources] (Knob& k)
    {
        sources (k);
        k.setModulationInfoCallbacks ([] { return juce::String ("LFO 1 to Cutoff"); }, [] {});
    };
    // These four items need no callback, so they appear in every row.
    const char* valueItems = "3:Reset to default|4:Copy value|5:Paste value|6:Enter value...";

    // Each row installs a little more. Names without a chooser must leave the submenu out, because
    // choosing one could have no effect, and a header appears only if there is a description. The
    // last row shows that the learn item's text depends on whether the knob is armed, not on the
    // callback alone.
    const Row rows[] = {
        { "nothing installed", [] (Knob&) {}, valueItems },
        { "sources only, nothing to describe", sources,
          "Modulate from>|101:LFO 1|102:Env 2|103:Macro 1|3:Reset to default|4:Copy value|5:Paste value|6:Enter value..." },
        { "names without a chooser", [names] (Knob& k) { k.setModulationSources (names, nullptr); }, valueItems },
        { "described, no depth", described,
          "[LFO 1 to Cutoff]|Modulate from>|101:LFO 1|102:Env 2|103:Macro 1|8:Remove modulation|-|"
          "3:Reset to default|4:Copy value|5:Paste value|6:Enter value..." },
        { "everything, learning",
          [described] (Knob& k)
          {
              described (k);
              k.setDepthCallbacks ([] { return 0.5f; }, [] {}, [] (float) {}, [] {});
              k.setOnMidiLearnToggle ([] {});
              k.setMidiLearnActive (true);
              k.setOnRevealInMatrix ([] {});
              // The owner's own items go last, after a separator, and use an id above the ones the
              // knob handles.
              k.setContextMenuExtension ([] (juce::PopupMenu& m) { m.addItem (900, "Owner item"); });
          },
          "[LFO 1 to Cutoff]|300:custom|-|Modulate from>|101:LFO 1|102:Env 2|103:Macro 1|8:Remove modulation|-|"
          "2:Cancel MIDI learn|3:Reset to default|4:Copy value|5:Paste value|6:Enter value...|-|7:Reveal in matrix|-|900:Owner item" },
        { "learn, not armed", [] (Knob& k) { k.setOnMidiLearnToggle ([] {}); },
          "2:MIDI learn|3:Reset to default|4:Copy value|5:Paste value|6:Enter value..." },
    };
    for (const auto& row : rows)
    {
        // Built anew for each row, since callbacks installed by one row would otherwise still show
        // in the next.
        Knob knob (1, false, true);
        row.setUp (knob);
        EXPECT_EQ (describeMenu (knob.buildContextMenu()), row.expected) << row.name;
    }
}

// Feeds result ids straight into the handler, without opening a menu. The parameter starts at 5000
// so that a reset to 1000 and a clamp to 20 can both be told apart from doing nothing.
TEST (KnobMenu, EachResultDoesWhatItSays)
{
    ControlsProcessor processor;
    TestKnob knob (1, false, false);
    knob.attachToParameter (processor.tree, "cutoff");
    knob.setValue (5000.0, juce::sendNotificationSync);

    int chosen = 0, toggles = 0, reveals = 0, removes = 0;
    knob.setModulationSources ({ "a", "b", "c" }, [&] (int i) { chosen = i; });
    knob.setOnMidiLearnToggle ([&] { ++toggles; });
    knob.setOnRevealInMatrix ([&] { ++reveals; });
    knob.setModulationInfoCallbacks ([] { return juce::String ("x"); }, [&] { ++removes; });

    // Source items start at 101 and the chooser receives a number that counts from 1, so 103 must
    // arrive as 3, the third name.
    knob.handleContextMenuResult (103);
    EXPECT_EQ (chosen, 3);
    // Choosing a source marks the knob as modulated straight away, without waiting for the owner
    // to say so.
    EXPECT_TRUE (knob.isModulated());
    knob.handleContextMenuResult (104); // beyond the names: ignored
    EXPECT_EQ (chosen, 3);

    knob.handleContextMenuResult (2);
    EXPECT_EQ (toggles, 1);
    EXPECT_FALSE (knob.isMidiLearnActive()); // the owner arms it, not the menu

    knob.handleContextMenuResult (4);
    EXPECT_EQ (knob.clipboard, juce::String (5000.0));

    knob.clipboard = "20000";
    knob.handleContextMenuResult (5);
    EXPECT_FLOAT_EQ (processor.plain ("cutoff"), 20000.0f);
    // Only the leading number is read, so "3.5k" means 3.5 rather than 3500, and the parameter's
    // lower limit turns that into 20.
    knob.clipboard = "3.5k";
    knob.handleContextMenuResult (5); // the leading number, suffix ignored
    EXPECT_FLOAT_EQ (processor.plain ("cutoff"), 20.0f);

    knob.handleContextMenuResult (3);
    EXPECT_FLOAT_EQ (processor.plain ("cutoff"), 1000.0f);

    knob.handleContextMenuResult (7);
    EXPECT_EQ (reveals, 1);

    knob.handleContextMenuResult (8);
    EXPECT_EQ (removes, 1);
    // Removing the modulation clears the knob's own mark as well as calling the owner.
    EXPECT_FALSE (knob.isModulated());

    // Zero is what JUCE reports for a dismissed menu; the others are ids that the knob has no
    // action for. The value must stay as it was and no editor may open.
    for (int ignored : { 0, 1, 300, 900 })
        knob.handleContextMenuResult (ignored);
    EXPECT_FLOAT_EQ (processor.plain ("cutoff"), 1000.0f);
    EXPECT_EQ (knob.getInlineEditor(), nullptr);
}

TEST (KnobMenu, AResultArrivingAfterTheKnobIsGoneDoesNothing)
{
    ControlsProcessor processor;
    GestureCounter counter (processor.param ("cutoff"));
    // Declared outside the inner scope so that it survives the knob, like a menu that is still
    // open when its control is deleted.
    std::function<void (int)> handler;
    {
        TestKnob knob (1, false, false);
        knob.attachToParameter (processor.tree, "cutoff");
        Pointer (knob).rightDown ({ 52, 24 });
        ASSERT_EQ (knob.menusShown, 1);
        handler = knob.lastResult;
    }
    // Reset and "Enter value..." are the two tried here: one would write the parameter, the other
    // would open a child editor on the dead knob.
    handler (3); // reset, after the knob was destroyed
    handler (6);
    // The counter watches the parameter itself, so it would notice a write whichever object made
    // it.
    EXPECT_EQ (counter.begins, 0);
    EXPECT_FLOAT_EQ (processor.plain ("cutoff"), 1000.0f);
}

TEST (KnobMenu, DepthSliderMapsTheItemAndEndsEveryEditItBegins)
{
    struct Row
    {
        float depth;
        const char* text;
    };
    // The sign is always written, zero included, so the direction of a depth can be read from the
    // text alone.
    for (auto row : { Row { 0.0f, "+0%" }, Row { 0.5f, "+50%" }, Row { -0.25f, "-25%" }, Row { 1.0f, "+100%" } })
        EXPECT_EQ (DepthSliderItem::depthText (row.depth), row.text);

    int begins = 0, ends = 0;
    std::vector<float> depths;
    // A starting depth of 3 lies outside the range and must be held at 1.
    auto item = std::make_unique<DepthSliderItem> (juce::Colours::transparentBlack, 3.0f, [&] { ++begins; },
                                                   [&] (float d) { depths.push_back (d); }, [&] { ++ends; });
    EXPECT_FLOAT_EQ (item->getDepth(), 1.0f);
    EXPECT_EQ (item->getWidth(), 200);
    EXPECT_EQ (item->getHeight(), 24);
    // With automatic triggering a click on the item would count as choosing it and close the menu
    // in the middle of the edit.
    EXPECT_FALSE (item->isTriggeredAutomatically());

    // Depth is the distance from the track's centre divided by half the travel. Half of halfWidth
    // to the right is therefore 0.5, the same distance to the left is -0.5, and x = 500, far
    // outside the 200 wide item, is held at 1.
    const auto l = DepthSliderItem::layout (item->getLocalBounds());
    Pointer pointer (*item);
    pointer.down ({ l.centreX + l.halfWidth / 2.0f, 12.0f });
    pointer.drag ({ l.centreX - l.halfWidth / 2.0f, 12.0f });
    pointer.drag ({ 500.0f, 12.0f });
    // The press already sets a depth, so one begin goes with three values: one from the press and
    // two from the drags.
    EXPECT_EQ (begins, 1);
    ASSERT_EQ (depths.size(), 3u);
    EXPECT_FLOAT_EQ (depths[0], 0.5f);
    EXPECT_FLOAT_EQ (depths[1], -0.5f);
    EXPECT_FLOAT_EQ (depths[2], 1.0f);

    // The menu closing in the middle of the drag still ends the edit, once.
    item.reset();
    EXPECT_EQ (ends, 1);

    // The callback for new depths is null here; press and release must still work and still report
    // one begin and one end.
    DepthSliderItem released (juce::Colours::red, 0.0f, [&] { ++begins; }, nullptr, [&] { ++ends; });
    Pointer other (released);
    other.down ({ 100, 12 });
    other.up ({ 100, 12 });
    EXPECT_EQ (ends, 2);

    // A press on the depth text, right of the track where the pointer would mean +100%, and a drag
    // on from it, move nothing and begin no edit.
    depths.clear();
    DepthSliderItem reading (juce::Colours::red, 0.25f, [&] { ++begins; }, [&] (float d) { depths.push_back (d); },
                             [&] { ++ends; });
    const auto travel = DepthSliderItem::layout (reading.getLocalBounds());
    EXPECT_GE ((float) reading.getReadoutArea().getX(), travel.centreX + travel.halfWidth + DepthSliderItem::thumbDiameter / 2.0f);
    EXPECT_EQ (reading.getReadoutArea().getRight(), reading.getWidth());
    Pointer onText (reading);
    onText.down (reading.getReadoutArea().getCentre().toFloat());
    // The drag leads back over the track. What counts is where the press began, so the knob's
    // depth must not jump to the pointer's place.
    onText.drag ({ 60, 12 });
    onText.up ({ 60, 12 });
    // The two edits before this one account for both totals, so the press on the text has added
    // none.
    EXPECT_EQ (begins, 2);
    EXPECT_EQ (ends, 2);
    EXPECT_TRUE (depths.empty());
    EXPECT_FLOAT_EQ (reading.getDepth(), 0.25f);
}

// The readout sits right of the whole travel: neither the track nor the thumb at either end
// reaches under it, and the widest readout fits its place.
TEST (KnobMenu, DepthSliderReadoutClearsTheTrackAndTheThumb)
{
    const auto font = tessik::type::font (tessik::type::style::value);
    for (const int width : { 200, 240, 320 })
    {
        SCOPED_TRACE (width);
        // Only the width varies, because a menu may stretch the item beyond the width it asks for.
        const auto l = DepthSliderItem::layout ({ 0, 0, width, 24 });
        EXPECT_FLOAT_EQ (l.centreX, l.track.getCentreX());
        EXPECT_FLOAT_EQ (l.halfWidth * 2.0f, l.track.getWidth());
        // The thumb is centred on the depth, so at either end half its diameter sticks out past
        // the track. The room for it has to be part of the layout, on the left against the edge
        // and on the right against the readout.
        EXPECT_GE (l.track.getX() - DepthSliderItem::thumbDiameter / 2.0f, 0.0f) << "thumb at -100%";
        const float thumbRight = l.centreX + l.halfWidth + DepthSliderItem::thumbDiameter / 2.0f;
        EXPECT_LE (thumbRight, (float) l.label.getX()) << "thumb at +100%";
        EXPECT_LE (l.track.getRight(), (float) l.label.getX());
        EXPECT_LE (l.label.getRight(), width);
        EXPECT_GE (l.halfWidth, 48.0f) << "travel";
        // The texts at both ends of the range and one ordinary value are measured with the real
        // font, so the readout cannot be cut off where it is longest.
        for (const float depth : { -1.0f, 1.0f, -0.35f })
            EXPECT_LE (font.getStringWidthFloat (DepthSliderItem::depthText (depth)), (float) l.label.getWidth())
                << DepthSliderItem::depthText (depth);
    }
}

TEST (KnobDrop, PayloadsAcceptedBySourceKeyOrInteger)
{
    // The source is the number a payload should be accepted as, with 0 for refused. For integers
    // outside the range it says whether the drop is accepted, not what the parser returns.
    struct Row
    {
        juce::var description;
        int source;
    };
    // Keys must match exactly, so a capital or a leading space is refused. The type matters too: 5
    // is accepted, but 5.0, a 64-bit 5 and true are not, although they could be converted.
    const Row rows[] = {
        { "velocity", 1 },  { "lfo1", 5 },         { "filterEnv", 8 }, { "macro4", 16 },    { "FilterEnv", 0 },
        { "", 0 },          { " lfo1", 0 },        { 5, 5 },           { 0, 0 },            { 17, 0 },
        { -3, 0 },          { 5.0, 0 },            { (juce::int64) 5, 0 }, { true, 0 },     { juce::var(), 0 },
    };
    for (const auto& row : rows)
    {
        const int parsed = Knob::sourceFromDescription (row.description);
        // The parser passes integers through unchecked, 17 and -3 included. The range is applied
        // afterwards, in isInterestedInDragSource, which the last check of the loop covers.
        if (row.description.isInt())
            EXPECT_EQ (parsed, (int) row.description); // an int gives its value as it is
        else
            EXPECT_EQ (parsed, row.source) << row.description.toString();

        Knob knob (1, false, false);
        // Refusing drops is the state a new knob starts in, so even a valid source is turned away
        // until the owner allows it.
        EXPECT_FALSE (knob.isInterestedInDragSource (dropPayload (row.description))) << "drops not accepted yet";
        knob.setAcceptsModulationDrops (true);
        EXPECT_EQ (knob.isInterestedInDragSource (dropPayload (row.description)), row.source != 0) << row.description.toString();
    }
    // A description built for dragging must lead back to the same source, or dragging and dropping
    // would disagree.
    EXPECT_EQ (source_drag::sourceFromDescription (source_drag::descriptionFor ("beatPhase")), 12);
}

TEST (KnobDrop, AnAcceptedDropModulatesFlashesAndOpensTheMenuLater)
{
    int menus = 0;
    auto knob = std::make_unique<TestKnob> (1, false, false);
    // The menu count lives outside the knob because it is read again after the knob has been
    // destroyed.
    knob->sharedMenuCount = &menus;
    knob->setAcceptsModulationDrops (true);
    int dropped = 0;
    // Returning true accepts the source; the mark, the flash and the later menu all depend on that
    // answer.
    knob->setOnSourceDropped ([&] (int s) { dropped = s; return true; });

    knob->itemDragEnter (dropPayload ("lfo1"));
    EXPECT_TRUE (knob->isDropHovering());
    knob->itemDropped (dropPayload ("lfo1"));
    EXPECT_EQ (dropped, 5);
    EXPECT_FALSE (knob->isDropHovering());
    EXPECT_TRUE (knob->isModulated());
    EXPECT_TRUE (knob->isFlashing());
    EXPECT_TRUE (knob->isTimerRunning());
    // The menu waits for a message of its own, so that the drag has finished before it opens.
    EXPECT_EQ (menus, 0); // not inside the drop
    EXPECT_TRUE (quarlow::test::pumpMessagesUntil ([&] { return menus == 1; }));

    // Destroyed before its deferred menu: nothing opens.
    knob->itemDropped (dropPayload ("ampEnv"));
    // The second drop has already posted its menu. Destroying the knob now and then letting the
    // queue run shows whether that message can still reach it; the count must stay at 1.
    knob.reset();
    quarlow::test::catchUp();
    EXPECT_EQ (menus, 1);
}

// Three reasons to refuse a drop must all end the same way: no mark, no flash and no menu, but the
// hover is cleared. In the last row the callback would accept, so there the unknown key "lfo9" has
// to be what stops it.
TEST (KnobDrop, RefusedDropsOnlyEndTheHover)
{
    struct Row
    {
        const char* name;
        bool installCallback;
        bool callbackAccepts;
        juce::var description;
    };
    const Row rows[] = { { "callback refuses", true, false, "lfo1" },
                         { "no callback", false, false, "lfo1" },
                         { "no such source", true, true, "lfo9" } };
    for (const auto& row : rows)
    {
        TestKnob knob (1, false, false);
        knob.setAcceptsModulationDrops (true);
        int calls = 0;
        if (row.installCallback)
            knob.setOnSourceDropped ([&calls, accepts = row.callbackAccepts] (int) { ++calls; return accepts; });
        knob.itemDragEnter (dropPayload (row.description));
        knob.itemDropped (dropPayload (row.description));
        // The menu of an accepted drop opens on a later message, so the queue has to run before
        // its absence proves anything.
        quarlow::test::catchUp();
        EXPECT_FALSE (knob.isDropHovering()) << row.name;
        EXPECT_FALSE (knob.isModulated()) << row.name;
        EXPECT_FALSE (knob.isFlashing()) << row.name;
        EXPECT_EQ (knob.menusShown, 0) << row.name;
    }
}

TEST (KnobDepth, PressesOnTheRingOrWithCtrlDragTheDepthNotTheValue)
{
    // A press and one vertical drag, where a negative dy moves up and raises the depth. A pixel is
    // worth 0.01, or a quarter of that with Shift: from 0.8, 50 pixels up would reach 1.3 and is
    // held at 1, with Shift it gives 0.8 + 0.125 = 0.925, and 20 pixels down give 0.6.
    struct Row
    {
        const char* name;
        juce::Point<float> press;
        juce::ModifierKeys mods;
        float dy;
        juce::ModifierKeys dragMods;
        bool depthDrag;
        float expectedDepth;
    };
    // Ring radius 22 around (52, 24), tolerance 5.5.
    const Row rows[] = {
        { "on the ring", { 52, 2 }, {}, -50, {}, true, 1.0f },              // 0.8 + 0.5, clamped
        { "on the ring, fine", { 52, 2 }, {}, -50, Pointer::shift(), true, 0.925f },
        { "edge of the tolerance", { 52 + 27.4f, 24 }, {}, 20, {}, true, 0.6f },
        { "just outside the tolerance", { 52 + 28.6f, 24 }, {}, -50, {}, false, 0.8f },
        { "ctrl anywhere", { 52, 24 }, Pointer::ctrl(), -10, {}, true, 0.9f },
    };
    // The outer edge of the ring's zone is 22 + 5.5 = 27.5 from the centre. The rows at 27.4 and
    // 28.6 lie on either side of it, so the first drags the depth and the second the value.
    for (const auto& row : rows)
    {
        Knob knob (1, false, true);
        // The middle of the range leaves room for an ordinary drag to raise the value, which the
        // last check needs.
        knob.setValue (0.5, juce::dontSendNotification);
        float depth = 0.8f;
        int begins = 0, ends = 0;
        knob.setDepthCallbacks ([&] { return depth; }, [&] { ++begins; }, [&] (float d) { depth = d; }, [&] { ++ends; });

        Pointer pointer (knob);
        pointer.down (row.press, row.mods);
        EXPECT_EQ (knob.isDepthDragging(), row.depthDrag) << row.name;
        pointer.drag (row.press + juce::Point<float> (0, row.dy), row.dragMods);
        pointer.up (row.press + juce::Point<float> (0, row.dy));

        EXPECT_NEAR (depth, row.expectedDepth, 1e-5f) << row.name;
        EXPECT_EQ (begins, row.depthDrag ? 1 : 0) << row.name;
        // Compared with begins instead of a fixed number, so it also holds for the row in which no
        // depth edit starts.
        EXPECT_EQ (ends, begins) << row.name;
        // One drag must move one thing: a depth drag leaves the value exactly at 0.5, and an
        // ordinary drag raises it.
        if (row.depthDrag)
            EXPECT_DOUBLE_EQ (knob.getValue(), 0.5) << row.name;
        else
            EXPECT_GT (knob.getValue(), 0.5) << row.name;
    }
}

// Routing mode has begin and end callbacks of its own, so the knob must remember which pair a drag
// started with. Ending it with the other pair would leave one edit open and close another that
// never began.
TEST (KnobDepth, RoutingModeEditsTheRoutingDepthAndClearingItEndsTheDragItBegan)
{
    Knob knob (1, false, false);
    float routed = 0.2f, own = 0.0f;
    int routingBegins = 0, routingEnds = 0, depthBegins = 0, depthEnds = 0;
    knob.setRoutingMode (4, juce::Colours::orange, [&] { return routed; }, [&] { ++routingBegins; }, [&] (float d) { routed = d; },
                         [&] { ++routingEnds; });
    EXPECT_TRUE (knob.isInRoutingMode());

    Pointer pointer (knob);
    // A plain press at the centre, without Ctrl and away from the ring: in routing mode the whole
    // knob edits the routing depth. Ten pixels up take it from 0.2 to 0.3.
    pointer.down ({ 52, 24 });
    pointer.drag ({ 52, 14 });
    EXPECT_NEAR (routed, 0.3f, 1e-6f);
    knob.clearRoutingMode(); // ends the drag itself
    EXPECT_EQ (routingEnds, 1);
    // The drag has already been ended by clearing the mode, so this release must not report a
    // second end.
    pointer.up ({ 52, 14 });
    EXPECT_EQ (routingBegins, 1);
    EXPECT_EQ (routingEnds, 1);
    EXPECT_FALSE (knob.isDepthDragging());

    // A plain depth drag that routing mode interrupts ends with the depth end, not the routing one.
    knob.setModulated (true);
    knob.setDepthCallbacks ([&] { return own; }, [&] { ++depthBegins; }, [&] (float d) { own = d; }, [&] { ++depthEnds; });
    pointer.down ({ 52, 24 }, Pointer::ctrl());
    // Entering routing mode in the middle of the drag must not turn it into a routing edit. The
    // depth pair therefore reaches one begin and one end, while the routing count stays at the 1
    // it had before.
    knob.setRoutingMode (4, juce::Colours::orange, nullptr, [&] { ++routingBegins; }, [&] (float) {}, [&] { ++routingEnds; });
    knob.clearRoutingMode();
    pointer.up ({ 52, 24 });
    EXPECT_EQ (depthBegins, 1);
    EXPECT_EQ (depthEnds, 1);
    EXPECT_EQ (routingEnds, 1);
}

// Alpha of the pixel at distance r and angle a from the dial centre.
int alphaAt (const juce::Image& image, float radius, float angle)
{
    const auto p = onCircle (radius, angle);
    return image.getPixelAt (p.x, p.y).getAlpha();
}

TEST (KnobPaint, RingsFollowModulationDropHoverAndHighlight)
{
    const float ringRadius = 22.0f;
    // Three quarters of a full turn clockwise from the top.
    const float nine = 3.0f * juce::MathConstants<float>::halfPi; // 9 o'clock, inside the dial's sweep
    // Limits for the alpha at one point of the ring. They are ranges because the edge is smoothed:
    // 0.34 of 255 is about 87, which lies well inside both 60 to 120 and 40 to 110.
    struct Row
    {
        const char* name;
        std::function<void (Knob&)> setUp;
        int minAlpha, maxAlpha; // at the ring, 9 o'clock
    };
    const Row rows[] = {
        { "plain", [] (Knob&) {}, 0, 0 },
        { "modulated", [] (Knob& k) { k.setModulated (true); }, 60, 120 },      // indicator at 0.34
        { "drop hover", [] (Knob& k) { k.setAcceptsModulationDrops (true); k.itemDragEnter (dropPayload ("lfo1")); }, 200, 255 },
        { "highlight", [] (Knob& k) { k.setSourceHighlight (true, juce::Colours::red); }, 40, 110 }, // 0.34, thinner
    };
    for (const auto& row : rows)
    {
        Knob knob (1, false, false);
        row.setUp (knob);
        const auto image = quarlow::test::paintComponent (knob);
        const int alpha = alphaAt (image, ringRadius, nine);
        EXPECT_GE (alpha, row.minAlpha) << row.name;
        EXPECT_LE (alpha, row.maxAlpha) << row.name;
    }

    // The drop ring carries a dot at its top.
    Knob dropped (1, false, false);
    dropped.setAcceptsModulationDrops (true);
    dropped.itemDragEnter (dropPayload ("lfo1"));
    const auto withDot = quarlow::test::paintComponent (dropped);
    // The larger of 0.48 * 4 = 1.92 and 1.8, so t is 1.92. The pixel tested is then at 2 + 1.92 +
    // 1 = 4.92, rounded to y = 5, just inside the ring's top at y = 2.
    const float t = juce::jmax (0.48f * 4.0f, 1.8f);
    EXPECT_GT (withDot.getPixelAt (52, juce::roundToInt (2.0f + t + 1.0f)).getAlpha(), 200);
}

TEST (KnobPaint, ModulationArcSumsMatrixRoutesOnly)
{
    const float ringRadius = 22.0f;
    const float nine = 3.0f * juce::MathConstants<float>::halfPi;
    // Slightly short of the end of the sweep, so the test does not depend on how the arc's last
    // pixels are smoothed.
    const float nearEnd = knob_geometry::endAngle - 0.15f;
    using Overlays = std::vector<Knob::ModulationOverlay>;
    // In each overlay the first number is the depth and the last one tells a matrix route (0) from
    // a macro (1). The two flags say whether the arc covers 9 o'clock and whether it reaches
    // almost to the end.
    struct Row
    {
        const char* name;
        Overlays overlays;
        bool arcAtNine, arcNearEnd;
    };
    // 0.6 + 0.7 = 1.3 is held at the full range, so the arc reaches the end. The macro's 0.9 adds
    // nothing, which the second row shows by itself. A route of 0.25 passes 9 o'clock but not the
    // end, and -0.5 from a value of 0 has nowhere to go.
    const Row rows[] = {
        { "two routes saturate, the macro does not count",
          { { {}, 0.6f, 0.0f, 0 }, { {}, 0.7f, 0.0f, 0 }, { {}, 0.9f, 0.0f, 1 } }, true, true },
        { "macro only", { { {}, 0.9f, 0.0f, 1 } }, false, false },
        { "a quarter", { { {}, 0.25f, 0.0f, 0 } }, true, false },
        { "negative from the minimum: clamped to nothing", { { {}, -0.5f, 0.0f, 0 } }, false, false },
        { "below the threshold", { { {}, 0.0005f, 0.0f, 0 } }, false, false },
    };
    for (const auto& row : rows)
    {
        Knob knob (1, false, true);
        // Value and live position both rest at the minimum, so the arc starts at the beginning of
        // the sweep and the position dot stays away from the two points tested.
        knob.setValue (0.0, juce::dontSendNotification);
        knob.setModulationPosition (0.0);
        const auto overlays = row.overlays;
        knob.setModulationOverlayProvider ([overlays] { return overlays; });
        const auto image = quarlow::test::paintComponent (knob);
        // The arc (0.72) is far more opaque than the modulation ring under it (0.34).
        EXPECT_EQ (alphaAt (image, ringRadius, nine) > 150, row.arcAtNine) << row.name;
        EXPECT_EQ (alphaAt (image, ringRadius, nearEnd) > 150, row.arcNearEnd) << row.name;
    }

    // Without overlays the depth getter stands in; the live position dot is drawn at the position.
    Knob knob (1, false, true);
    // The begin and end callbacks are null, which painting must tolerate because it needs just the
    // getter.
    knob.setDepthCallbacks ([] { return 0.3f; }, nullptr, [] (float) {}, nullptr);
    knob.setModulationPosition (1.0);
    const auto image = quarlow::test::paintComponent (knob);
    EXPECT_GT (alphaAt (image, ringRadius, nine), 150);
    // A depth of 0.3 from this knob's value does not explain colour at the very end of the sweep;
    // the dot for position 1.0 does.
    EXPECT_GT (alphaAt (image, ringRadius, knob_geometry::endAngle), 200);
}

TEST (KnobPaint, BipolarArcStartsAtTheTop)
{
    const float arcRadius = 15.0f;
    const float nine = 3.0f * juce::MathConstants<float>::halfPi;
    // Samples the value arc, at radius 15 instead of the modulation ring's 22, and returns the
    // brightness there for a knob of the given kind and value.
    auto brightnessAt = [&] (bool bipolar, double proportion, float angle)
    {
        Knob knob (1, bipolar, false);
        knob.setValue (proportion, juce::dontSendNotification);
        const auto image = quarlow::test::paintComponent (knob);
        const auto p = onCircle (arcRadius, angle);
        return image.getPixelAt (p.x, p.y).getBrightness();
    };
    // A unipolar knob gives the two references: at full value the arc covers 9 o'clock, at zero
    // the bare track shows. The assertion that follows makes sure that they differ enough for a
    // tolerance of 0.05 to tell them apart.
    const float lit = brightnessAt (false, 1.0, nine);
    const float track = brightnessAt (false, 0.0, nine);
    ASSERT_GT (lit, track + 0.15f);
    EXPECT_NEAR (brightnessAt (true, 0.0, nine), lit, 0.05f);        // from the start to the top
    EXPECT_NEAR (brightnessAt (true, 0.5, nine), track, 0.05f);      // no visible arc at the centre
    // At full value a bipolar arc runs from the top to the right-hand end, so the left side stays
    // as bare as it is at the centre value.
    EXPECT_NEAR (brightnessAt (true, 1.0, nine), track, 0.05f);
    EXPECT_NEAR (brightnessAt (true, 1.0, knob_geometry::endAngle - 0.3f), lit, 0.05f);
}

TEST (KnobPaint, CaptionShowsThreeSourceDotsAndTheCountOfTheRest)
{
    // Paints a knob with the given number of equal red dots and cuts out the caption, the strip
    // from y = 48 to 72, so that other parts of the dial do not count.
    auto paintWithDots = [] (int count)
    {
        Knob knob (1, false, true);
        knob.setLabel ("Cutoff");
        std::vector<Knob::SourceDot> dots ((size_t) count, { 5, juce::Colours::red });
        knob.setSourceDotProvider ([dots] { return dots; });
        return quarlow::test::paintComponent (knob).getClippedImage ({ 0, 48, 104, 24 });
    };
    auto redPixels = [] (const juce::Image& image)
    {
        int n = 0;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
            {
                const auto p = image.getPixelAt (x, y);
                // Loose limits for red, so that pixels smoothed against the background at a dot's
                // edge are mostly counted too.
                n += p.getRed() > 150 && p.getGreen() < 90 && p.getBlue() < 90 ? 1 : 0;
            }
        return n;
    };

    const auto one = paintWithDots (1), three = paintWithDots (3), four = paintWithDots (4);
    EXPECT_GT (redPixels (three), 2 * redPixels (one));
    EXPECT_NEAR (redPixels (four), redPixels (three), 4); // never more than three dots (sub-pixel offsets differ)

    // "+1" widens the caption's ink by its own width and 2 pixels.
    const auto font = tessik::type::font (13);
    // The width the "+1" adds: its own text rounded up, plus the gap of 2.
    const int extra = (int) std::ceil (font.getStringWidthFloat ("+1")) + 2;
    EXPECT_NEAR (quarlow::test::inkBounds (four).getWidth() - quarlow::test::inkBounds (three).getWidth(), extra, 3);
    EXPECT_FALSE (quarlow::test::imagesEqual (three, four));

    // The value line gets its bullet and the modulation colour.
    Knob knob (1, false, true);
    knob.setSourceDotProvider ([] { return std::vector<Knob::SourceDot> { { 5, juce::Colours::red } }; });
    Knob plain (1, false, false);
    // Compares the strip under the caption, from y = 72 to 96, where the value is written.
    EXPECT_FALSE (quarlow::test::imagesEqual (quarlow::test::paintComponent (knob).getClippedImage ({ 0, 72, 104, 24 }),
                                              quarlow::test::paintComponent (plain).getClippedImage ({ 0, 72, 104, 24 })));
}

TEST (KnobPulse, MidiLearnPulsesTheArcAndDisarmingRestoresIt)
{
    Knob knob (1, false, false);
    knob.setValue (1.0, juce::dontSendNotification);
    // Painted before arming as the reference that the knob must return to exactly.
    const auto before = quarlow::test::paintComponent (knob);

    knob.setMidiLearnActive (true);
    EXPECT_TRUE (knob.isTimerRunning());
    const auto learning = quarlow::test::paintComponent (knob);
    EXPECT_FALSE (quarlow::test::imagesEqual (before, learning));
    const auto p = onCircle (15.0f, 3.0f * juce::MathConstants<float>::halfPi);
    const auto arc = learning.getPixelAt (p.x, p.y);
    EXPECT_GT (arc.getGreen(), arc.getBlue() + 60); // accent.primary, not text.primary
    // The phase moves with the timer, so a phase above zero proves that ticks are arriving and not
    // just that the timer was started.
    ASSERT_TRUE (quarlow::test::pumpMessagesUntil ([&] { return knob.getPulsePhase() > 0.0f; }));

    knob.setMidiLearnActive (false);
    EXPECT_FALSE (knob.isTimerRunning());
    // The phase goes back to exactly zero, so the next pulse starts from its beginning and the
    // picture does not depend on when the learning stopped.
    EXPECT_EQ (knob.getPulsePhase(), 0.0f);
    EXPECT_TRUE (quarlow::test::imagesEqual (before, quarlow::test::paintComponent (knob)));
}

// Armed for MIDI learn, a knob shows it at any value: a ring round the whole dial pulses in the
// accent, at the minimum too, where the value arc it also pulses is empty, and below the dial,
// where the arc never reaches.
TEST (KnobPulse, ArmedForLearningARingShowsAtEveryValue)
{
    const float ringRadius = 22.0f;
    const float angles[] = { juce::MathConstants<float>::pi,                 // 6 o'clock, outside the sweep
                             3.0f * juce::MathConstants<float>::halfPi,     // 9 o'clock
                             juce::MathConstants<float>::twoPi };           // 12 o'clock
    // Both kinds of knob at both ends and the middle, because the value arc is empty at a
    // different place for each: at the minimum when unipolar, at the centre when bipolar.
    for (const bool bipolar : { false, true })
        for (const double value : { 0.0, 0.5, 1.0 })
        {
            SCOPED_TRACE ((bipolar ? "bipolar at " : "at ") + juce::String (value));
            Knob knob (1, bipolar, false);
            knob.setValue (value, juce::dontSendNotification);
            const auto plain = quarlow::test::paintComponent (knob);
            knob.setMidiLearnActive (true);
            const auto armed = quarlow::test::paintComponent (knob);
            for (const float angle : angles)
            {
                // Nothing may be drawn here before arming, otherwise the alpha found afterwards
                // would not prove that the learning ring was painted.
                EXPECT_EQ (alphaAt (plain, ringRadius, angle), 0);
                EXPECT_GT (alphaAt (armed, ringRadius, angle), 100) << "no ring at " << angle;
                const auto p = onCircle (ringRadius, angle);
                const auto ring = armed.getPixelAt (p.x, p.y);
                // The accent has far more green than blue (200, 245, 0), while the primary text
                // colour has nearly as much of both.
                EXPECT_GT (ring.getGreen(), ring.getBlue() + 60); // accent.primary
            }
            knob.setMidiLearnActive (false);
            EXPECT_TRUE (quarlow::test::imagesEqual (plain, quarlow::test::paintComponent (knob)));
        }
}

TEST (KnobPulse, TheFlashLastsASecondAndOutlivesDisarming)
{
    Knob knob (1, false, false);
    knob.setMidiLearnActive (true);
    // Timed from the flash itself: painting below can be slow (a sanitizer build) and must not count.
    const auto start = juce::Time::getMillisecondCounter();
    knob.flash();
    // Flash and learning share one timer. Disarming right after the flash has begun must not stop
    // it, or the flash would have nothing to end it.
    knob.setMidiLearnActive (false);
    EXPECT_TRUE (knob.isTimerRunning()) << "the flash keeps the timer";
    EXPECT_TRUE (knob.isFlashing());

    const auto flashing = quarlow::test::paintComponent (knob);
    // This knob is not modulated and no longer armed, so whatever shows at the ring's radius comes
    // from the flash.
    EXPECT_GT (alphaAt (flashing, 22.0f, 3.0f * juce::MathConstants<float>::halfPi), 0); // the ring pulses while flashing

    // The timer must stop by itself once the second is over, without another call to the knob.
    ASSERT_TRUE (quarlow::test::pumpMessagesUntil ([&] { return ! knob.isTimerRunning(); }));
    EXPECT_FALSE (knob.isFlashing());
    EXPECT_GE (juce::Time::getMillisecondCounter() - start, 1000u);
}
} // namespace

namespace
{
// Painted after the flash's end and before the timer's next tick, the knob still lets the timer
// see the flash end: the timer stops on that tick instead of running on for good.
TEST (KnobPulse, ThePulseTimerStopsOnTheFirstTickWithNothingToShowWhateverPaintedBefore)
{
    Knob knob (1, false, false);
    // A modulated knob has a ring to paint even when the flash is over, so the paint below goes
    // through the ring's drawing.
    knob.setModulated (true);
    knob.flash();
    ASSERT_TRUE (knob.isTimerRunning());
    // The flash's second passes with no message handled, so no tick comes before the paint.
    const auto end = juce::Time::getMillisecondCounter() + 1000;
    // Waits without running the message loop, which holds back the timer's ticks. The 2 extra
    // milliseconds make sure that the flash is over when the knob is painted.
    while (juce::Time::getMillisecondCounter() <= end + 2)
        juce::Thread::yield();
    // The image is not needed. The call is here because painting asks whether the knob is
    // flashing, and that question must not use up the news that the flash has ended before the
    // timer sees it.
    quarlow::test::paintComponent (knob);
    // Messages run again from here, so the first tick finds nothing left to show and has to stop
    // the timer.
    EXPECT_TRUE (quarlow::test::pumpMessagesUntil ([&] { return ! knob.isTimerRunning(); })) << "the flash timer runs on";
    EXPECT_FALSE (knob.isFlashing());
}
} // namespace
