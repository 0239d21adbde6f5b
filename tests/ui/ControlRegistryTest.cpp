/*
 * Checks the registry that ties on-screen controls to modulation destinations, and the features
 * that work through it: indicators, routing mode, source menus and drop highlights. Controls are
 * registered with a destination number, and the other functions then walk one registry's entries,
 * so a control in another editor's registry stays untouched. Routes live in the processor's
 * parameters; tests write them there and call refreshModulationIndicators to bring the controls up
 * to date, as no timer does it for them. Most tests build bare knobs and scrub fields, and the
 * last one opens a whole editor to check the names its menu would show.
 */
#include "MatrixTestSupport.h"
#include "RepaintSpy.h"
#include "ScopedEnvironment.h"
#include "tessik/widgets/Knob.h"
#include "tessik/widgets/ScrubField.h"
#include "ui/Editor.h"
#include "ui/matrix/ControlRegistry.h"
#include "ui/matrix/ModSources.h"
#include "ui/matrix/ModulationIndicators.h"
#include "ui/matrix/RoutingMode.h"
#include "ui/matrix/SourceAssignmentMenu.h"
#include "ui/themes/ThemeTokens.h"
#include "ValueControlTestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

namespace
{
using quarlow::ui::matrix::ControlRegistry;

TEST (ControlRegistry, NewestOpenRegistryIsCurrentWhicheverCloses)
{
    // With no registry open, instance() gives a shared fallback; its address is kept to check that
    // closing the last registry leads back to it.
    ControlRegistry& fallback = ControlRegistry::instance();

    auto a = std::make_unique<ControlRegistry>();
    auto b = std::make_unique<ControlRegistry>();
    ControlRegistry::setCurrent (a.get());
    ControlRegistry::setCurrent (b.get());
    EXPECT_EQ (&ControlRegistry::instance(), b.get());

    // Clearing "none" is not a way to close: the open editors keep a registry.
    ControlRegistry::setCurrent (nullptr);
    EXPECT_EQ (&ControlRegistry::instance(), b.get());

    // No explicit withdraw: destroying a registry must take it off the list by itself, or
    // instance() would return a dangling reference.
    b.reset();
    EXPECT_EQ (&ControlRegistry::instance(), a.get());

    // The older one closing first leaves the newer one current.
    auto c = std::make_unique<ControlRegistry>();
    ControlRegistry::setCurrent (c.get());
    // Withdraws the older one while the newer is current. Destroying it afterwards withdraws it a
    // second time, which must change nothing.
    ControlRegistry::withdraw (*a);
    EXPECT_EQ (&ControlRegistry::instance(), c.get());
    a.reset();
    c.reset();
    EXPECT_EQ (&ControlRegistry::instance(), &fallback);
}

TEST (ControlRegistry, SelectedSlotIsClampedAndReportedOnlyOnChange)
{
    ControlRegistry registry;
    std::vector<int> reported;
    registry.setOnSelectedSlotChanged ([&] (int slot) { reported.push_back (slot); });
    // Setting the callback reports the current slot straight away, so a listener that joins late
    // starts in step.
    EXPECT_EQ (reported, (std::vector<int> { 1 }));

    // 0 is clamped to 1, which is already selected, so nothing is reported. 12 is clamped to 8 and
    // reported, the plain 8 after it is no change, and 3 is reported again.
    registry.setSelectedSlot (0);
    registry.setSelectedSlot (12);
    registry.setSelectedSlot (8);
    registry.setSelectedSlot (3);
    EXPECT_EQ (reported, (std::vector<int> { 1, 8, 3 }));
}

TEST (ControlRegistry, RevealRunsTheMatrixHandlerThenTheEditor)
{
    ControlRegistry registry;
    std::vector<int> order;
    // The offsets of 100 and 200 show which handler ran and in what order. Returning true from
    // this one does not keep the editor's handler from running.
    registry.setOnRevealDestination ([&] (int destination) { order.push_back (100 + destination); return true; });
    registry.onReveal = [&] (int destination) { order.push_back (200 + destination); };
    registry.revealDestination (7);
    EXPECT_EQ (order, (std::vector<int> { 107, 207 }));
}
} // namespace

namespace
{
using namespace quarlow::ui::matrix;
using quarlow::test::ClearedMatrix;
using quarlow::test::HostGestureLog;
using quarlow::test::setPlain;
using tessik::widgets::Knob;

TEST (ControlRegistry, KeepsOneEntryPerControlAndForgetsDeletedOnes)
{
    ControlRegistry registry;
    auto a = std::make_unique<Knob> (1, false, false);
    Knob b (1, false, false), zero (1, false, false);
    registry.registerKnob (*a, 4);
    registry.registerKnob (b, 5);
    // Destination 0 means none, so this knob must leave no entry behind.
    registry.registerKnob (zero, 0);
    // Registering a knob again updates its entry instead of adding one; a second entry would
    // receive each refresh twice.
    registry.registerKnob (*a, 9);
    // The knob is deleted without being unregistered, as happens when a view is torn down. Pruning
    // has to drop its entry before anything uses it.
    a.reset();
    registry.pruneKnobs();
    ASSERT_EQ (registry.knobs.size(), 1u);
    EXPECT_EQ (registry.knobs[0].component.getComponent(), &b);
    EXPECT_EQ (registry.knobs[0].destination, 5);

    Knob again (1, false, false);
    registry.registerKnob (again, 6);
    registry.registerKnob (again, 7);
    ASSERT_EQ (registry.knobs.size(), 2u);
    // The later registration wins: 7 replaces 6 in the same entry.
    EXPECT_EQ (registry.knobs[1].destination, 7);
}

TEST (ControlRegistry, EachEditorKeepsItsOwnRegistry)
{
    // Editor A is built, then editor B; B goes first.
    auto a = std::make_unique<ControlRegistry>();
    ControlRegistry::setCurrent (a.get());
    auto b = std::make_unique<ControlRegistry>();
    ControlRegistry::setCurrent (b.get());

    juce::Component holderA, holderB;
    // forComponent climbs the parents until it meets an Owner. The plain holder between knob and
    // owner makes sure it does not stop at the direct parent.
    struct OwnerA : juce::Component, ControlRegistry::Owner
    {
        ControlRegistry* r = nullptr;
        ControlRegistry& getControlRegistry() override { return *r; }
    } editorA, editorB;
    editorA.r = a.get();
    editorB.r = b.get();
    Knob knobA (1, false, false), knobB (1, false, false);
    editorA.addAndMakeVisible (holderA);
    holderA.addAndMakeVisible (knobA);
    editorB.addAndMakeVisible (holderB);
    holderB.addAndMakeVisible (knobB);
    // Registry b is the current one here, so getting a for the first knob shows that the parent
    // chain counts for more than instance().
    EXPECT_EQ (&ControlRegistry::forComponent (&knobA), a.get());
    EXPECT_EQ (&ControlRegistry::forComponent (&knobB), b.get());


    ClearedMatrix m;
    a->registerKnob (knobA, m.cutoff);
    b->registerKnob (knobB, m.cutoff);
    setPlain (m.processor, "mod1Source", 5.0f);
    setPlain (m.processor, "mod1Target1Dest", (float) m.cutoff);

    // Takes editor B apart while its knob stays alive, so the checks below can prove that nothing
    // reaches the knob any more.
    editorB.removeChildComponent (&holderB);
    holderB.removeChildComponent (&knobB);
    b.reset();
    EXPECT_EQ (&ControlRegistry::instance(), a.get());

    // The route targets the destination both knobs were registered for; the registry passed in
    // decides which of them is marked.
    refreshModulationIndicators (m.processor, *a);
    EXPECT_TRUE (knobA.isModulated());
    EXPECT_FALSE (knobB.isModulated());

    enterRoutingMode (m.processor, 8, *a);
    EXPECT_TRUE (knobA.isInRoutingMode());
    EXPECT_FALSE (knobB.isInRoutingMode());
    // Leaving routing mode goes through the registry as well, and has to reset each knob that
    // entering it changed.
    exitRoutingMode (*a);
    EXPECT_FALSE (knobA.isInRoutingMode());
}

TEST (ControlRegistry, IndicatorsAddSlotsAndMovedMacros)
{
    struct Case
    {
        const char* name;
        std::function<void (ClearedMatrix&)> setUp;
        bool modulated;
        double position;
    };
    // Position 0.5 means no offset, and an amount moves it by half its size: a macro at 0.5 with
    // depth 0.4 gives 0.2, so the position becomes 0.5 + 0.1 = 0.6. Slots mark the knob as
    // modulated but leave the position alone. Macro indices count from 0, so index 1 is macro2.
    const std::vector<Case> cases {
        { "nothing routes it", [] (ClearedMatrix&) {}, false, 0.5 },
        { "a macro at rest routes it", [] (ClearedMatrix& m) { setPlain (m.processor, "macro2Target5Dest", (float) m.cutoff); }, true, 0.5 },
        { "a moved macro times its depth",
          [] (ClearedMatrix& m) {
              setPlain (m.processor, "macro2Target5Dest", (float) m.cutoff);
              setPlain (m.processor, "macro2Target5Depth", 0.4f);
              m.processor.setMacroValue (1, 0.5f, 1);
          },
          true, 0.6 },
        { "a slot without a source does not count",
          [] (ClearedMatrix& m) { setPlain (m.processor, "mod4Target1Dest", (float) m.cutoff); }, false, 0.5 },
        { "a slot with a source counts at any depth",
          [] (ClearedMatrix& m) {
              setPlain (m.processor, "mod4Source", 2.0f);
              setPlain (m.processor, "mod4Target8Dest", (float) m.cutoff);
          },
          true, 0.5 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        ClearedMatrix m;
        ControlRegistry registry;
        Knob knob (1, false, false), other (1, false, false);
        // Starts away from 0.5, so a refresh that never wrote the position would fail even the
        // rows that expect the resting value.
        knob.setModulationPosition (0.1);
        registry.registerKnob (knob, m.cutoff);
        registry.registerKnob (other, m.reso);
        c.setUp (m);
        refreshModulationIndicators (m.processor, registry);
        EXPECT_EQ (knob.isModulated(), c.modulated);
        EXPECT_NEAR (knob.getModulationPosition(), c.position, 1.0e-6);
        // The second knob has another destination, which none of the cases routes to.
        EXPECT_FALSE (other.isModulated());
    }
}

// A knob's rings, dots and colour come from its routes, not its value: an undo, a preset or the
// host that changes a route reaching it (its own value unmoved) must repaint it, and a tick with
// nothing changed must not.
TEST (ControlRegistry, IndicatorsRepaintControlsWhoseRoutesChanged)
{
    struct Case
    {
        const char* name;
        std::function<void (ClearedMatrix&)> change;
        bool repaints;
    };
    // Each case makes a single kind of change to the starting routes below. The last one touches a
    // route that leads to a different destination, so it must cause no repaint.
    const std::vector<Case> cases {
        { "nothing changed", [] (ClearedMatrix&) {}, false },
        { "the route's depth", [] (ClearedMatrix& m) { setPlain (m.processor, "mod1Target1Depth", -0.6f); }, true },
        { "the route's source", [] (ClearedMatrix& m) { setPlain (m.processor, "mod1Source", 1.0f); }, true },
        { "a second route", [] (ClearedMatrix& m) {
              setPlain (m.processor, "mod6Source", 2.0f);
              setPlain (m.processor, "mod6Target4Dest", (float) m.cutoff);
          }, true },
        { "the route removed", [] (ClearedMatrix& m) { setPlain (m.processor, "mod1Target1Dest", 0.0f); }, true },
        { "a macro's depth", [] (ClearedMatrix& m) { setPlain (m.processor, "macro3Target2Depth", 0.1f); }, true },
        { "another destination's route", [] (ClearedMatrix& m) { setPlain (m.processor, "mod2Target1Depth", 0.9f); }, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        ClearedMatrix m;
        setPlain (m.processor, "mod1Source", 5.0f);
        setPlain (m.processor, "mod1Target1Dest", (float) m.cutoff);
        setPlain (m.processor, "mod1Target1Depth", 0.35f);
        setPlain (m.processor, "mod2Source", 5.0f);
        setPlain (m.processor, "mod2Target1Dest", (float) m.reso);
        setPlain (m.processor, "macro3Target2Dest", (float) m.cutoff);
        setPlain (m.processor, "macro3Target2Depth", 0.5f);
        // Raises macro3 from rest, so that changing its depth also changes the offset it gives.
        m.processor.setMacroValue (2, 0.5f, 1);
        ControlRegistry registry;
        Knob knob (1, false, false);
        tessik::widgets::ScrubField field (0, false);
        for (juce::Component* control : { (juce::Component*) &knob, (juce::Component*) &field })
        {
            // A component that is hidden or has no size ignores repaint requests, which would make
            // the cases that expect one fail.
            control->setSize (60, 60);
            control->setVisible (true);
        }
        registry.registerKnob (knob, m.cutoff);
        registry.registerScrubField (field, m.cutoff);
        // The first refresh shows the starting routes before the spies are attached, so they count
        // nothing but what the change causes.
        refreshModulationIndicators (m.processor, registry);
        auto& knobSpy = quarlow::test::RepaintSpy::attach (knob);
        auto& fieldSpy = quarlow::test::RepaintSpy::attach (field);

        c.change (m);
        refreshModulationIndicators (m.processor, registry);
        // Compares whether there was a request, not how many, since one change may ask for several
        // repaints.
        EXPECT_EQ (knobSpy.requests > 0, c.repaints) << "knob";
        EXPECT_EQ (fieldSpy.requests > 0, c.repaints) << "scrub field";
        knobSpy.reset();
        fieldSpy.reset();
        // The refresh must remember what it last showed; otherwise each tick would find the same
        // difference and repaint again.
        refreshModulationIndicators (m.processor, registry);
        EXPECT_EQ (knobSpy.requests, 0) << "a second tick";
        EXPECT_EQ (fieldSpy.requests, 0) << "a second tick";
    }
}

// A knob in routing mode dragged up by 60 px: depth 0.6 when it starts from no route.
struct RoutingDrag
{
    // Declared first and so destroyed last: the other members may still write to its processor
    // while they are torn down.
    ClearedMatrix m;
    std::unique_ptr<ControlRegistry> registry = std::make_unique<ControlRegistry>();
    std::unique_ptr<Knob> knob = std::make_unique<Knob> (1, false, false);
    // Refers to the knob, so it has to go before the knob does. The members are held by pointer so
    // that a test can delete them in the middle of a drag.
    std::unique_ptr<quarlow::test::Pointer> pointer = std::make_unique<quarlow::test::Pointer> (*knob);

    RoutingDrag()
    {
        knob->setBounds (0, 0, 104, 100);
        registry->registerKnob (*knob, m.cutoff);
    }
    void press() { pointer->down ({ 52.0f, 80.0f }); }
    // From y 80 to y 20 is 60 px, which at 0.01 of depth per pixel makes 0.6.
    void dragUp60() { pointer->drag ({ 52.0f, 20.0f }); }
    void release() { pointer->up ({ 52.0f, 20.0f }); }
};

TEST (ControlRegistry, RoutingDragsKeepGesturesBalanced)
{
    struct Case
    {
        const char* name;
        std::function<void (RoutingDrag&)> setUp;
        std::function<void (RoutingDrag&)> finish;
        // False for the case that presses and releases without moving.
        bool drags;
        std::map<juce::String, float> expected;
    };
    auto release = [] (RoutingDrag& d) { d.release(); };
    // Leaving routing mode must end the open gesture, and the mouse release that follows must not
    // end it again.
    auto escape = [] (RoutingDrag& d) { exitRoutingMode (*d.registry); d.release(); };
    // Deletes the knob and then the registry with the button still down. The processor lives on,
    // so a gesture left open would still be seen in the log.
    auto editorClosed = [] (RoutingDrag& d)
    {
        d.pointer.reset();
        d.knob.reset();
        d.registry.reset();
    };
    auto fillWithOthers = [] (RoutingDrag& d)
    {
        // Gives all eight slots another source, so the dragged one finds no free slot and the drag
        // must write nothing.
        for (int n = 1; n <= 8; ++n)
            setPlain (d.m.processor, slotSourceId (n), 2.0f);
    };
    // Source 5 already owns slot 1, with its first target leading elsewhere. The drag has to use
    // the slot's second target and leave the first depth at 0.2.
    auto lfoElsewhere = [] (RoutingDrag& d)
    {
        setPlain (d.m.processor, "mod1Source", 5.0f);
        setPlain (d.m.processor, "mod1Target1Dest", (float) d.m.reso);
        setPlain (d.m.processor, "mod1Target1Depth", 0.2f);
    };
    const std::map<juce::String, float> newRoute { { "mod1Source", 5.0f }, { "mod1Target1Depth", 0.6f } };
    // Every way of finishing after a drag keeps the depth reached so far, Escape included: it
    // leaves the mode but does not undo. A press without a drag must not claim a slot, so
    // mod1Source stays 0.
    const std::vector<Case> cases {
        { "drag and release", [] (RoutingDrag&) {}, release, true, newRoute },
        { "Escape during the drag", [] (RoutingDrag&) {}, escape, true, newRoute },
        { "editor closed during the drag", [] (RoutingDrag&) {}, editorClosed, true, newRoute },
        { "press and release without a route", [] (RoutingDrag&) {}, release, false, { { "mod1Source", 0.0f } } },
        { "full matrix", fillWithOthers, release, true, { { "mod1Source", 2.0f }, { "mod1Target1Depth", 0.0f } } },
        { "the source's slot routes elsewhere", lfoElsewhere, release, true,
          { { "mod1Target1Depth", 0.2f }, { "mod1Target2Depth", 0.6f } } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        RoutingDrag d;
        c.setUp (d);
        // Attached after the set-up, so the log holds just what the drag itself sends.
        HostGestureLog log (d.m.processor);
        enterRoutingMode (d.m.processor, 5, *d.registry);
        d.press();
        if (c.drags)
            d.dragUp60();
        c.finish (d);
        for (const auto& [id, value] : c.expected)
            EXPECT_NEAR (quarlow::test::plainValue (d.m.processor, id), value, 1.0e-3f) << id;
        // Each gesture begun has to be ended once, or a host recording automation would think the
        // control is still being held.
        EXPECT_TRUE (log.balanced()) << log.describe();
    }
}

TEST (ControlRegistry, SourceTableAndColours)
{
    ASSERT_EQ (modSources.size(), 17u);
    for (size_t i = 0; i < modSources.size(); ++i)
        EXPECT_EQ (modSources[i].index, (int) i);
    ASSERT_NE (findModSource ("dcw2Env"), nullptr);
    EXPECT_EQ (findModSource ("dcw2Env")->index, 7);
    EXPECT_EQ (juce::String (findModSource ("modwheel")->chipLabel), "Wheel");
    EXPECT_EQ (findModSource ("LFO1"), nullptr);

    using quarlow::ui::Token;
    // Tokens are shared by the whole process, so the old colour is kept here and put back at the
    // end for the tests that follow.
    const auto savedMacro = quarlow::ui::token (Token::sourceMacro1);
    quarlow::ui::setToken (Token::sourceMacro1, juce::Colours::red);
    // sourceMacro1 was just turned red, which would expose a lookup that still read it for source
    // 13.
    EXPECT_EQ (sourceColour (13), quarlow::ui::token (Token::accentEmber));
    EXPECT_EQ (sourceColour (12), quarlow::ui::token (Token::sourceLfo));
    // A number outside the table falls back on the ring colour instead of reading past the end.
    EXPECT_EQ (sourceColour (99), quarlow::ui::token (Token::accentModRing));
    quarlow::ui::setToken (Token::sourceMacro1, savedMacro);
}
} // namespace

namespace
{
// Flattens a menu into one line, so that a single comparison covers order, ids and texts: "--" is
// a separator, "#" starts a section header, and other items begin with their id.
juce::String describeSourceMenu (const juce::PopupMenu& menu)
{
    juce::StringArray items;
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();
        items.add (item.isSeparator ? juce::String ("--") : (item.isSectionHeader ? "#" : juce::String (item.itemID) + ":") + item.text);
    }
    return items.joinIntoString ("|");
}

TEST (ControlRegistry, SourceMenusListTheLiveWiredControls)
{
    ClearedMatrix m;
    ControlRegistry registry;
    Knob first (1, false, false), second (1, false, false), never (1, false, false);
    auto gone = std::make_unique<Knob> (1, false, false);
    tessik::widgets::ScrubField field (1, false);
    field.setLabel ("Cutoff");
    registry.registerKnob (first, m.reso);
    registry.registerKnob (*gone, 9);
    registry.registerKnob (never, 0);
    registry.registerKnob (second, m.cutoff);
    registry.registerScrubField (field, m.cutoff);
    // Deleted while still registered, so the list must leave it out.
    gone.reset();

    const auto list = wiredDestinations (registry);
    ASSERT_EQ (list.size(), 3u);
    // Unlabelled controls are numbered by their place in the finished list. The deleted knob and
    // the one with destination 0 use up no number, so the second knob becomes "Destination 2".
    EXPECT_EQ (list[0].label, "Destination 1");
    EXPECT_EQ (list[1].label, "Destination 2");
    EXPECT_EQ (list[2].label, "Cutoff");
    EXPECT_EQ (list[2].destination, m.cutoff);

    // Item ids are 200 plus the place in the list, and 199 is routing mode.
    EXPECT_EQ (describeSourceMenu (buildSourceAssignmentMenu (list, 5, "LFO 1")),
               "#Assign LFO 1|199:Routing mode - click destinations to set depth|--|200:Destination 1|201:Destination 2|202:Cutoff");
    // Source 0 means off and has no depth to set, so its menu has neither the routing item nor the
    // separator.
    EXPECT_EQ (describeSourceMenu (buildSourceAssignmentMenu (list, 0, "OFF")), "#Assign OFF|200:Destination 1|201:Destination 2|202:Cutoff");

    // 202 - 200 = 2 picks the scrub field, whose destination is the cutoff; the new route takes
    // slot 1.
    applySourceAssignment (m.processor.apvts, registry, 5, list, 202);
    EXPECT_EQ (findRouteSlot (m.processor, 5, m.cutoff), 1);
    applySourceAssignment (m.processor.apvts, registry, 5, list, 203); // outside the list
    // A popup menu returns 0 when it is dismissed, which has to assign nothing. The check after it
    // reads 0 as no slot found.
    applySourceAssignment (m.processor.apvts, registry, 5, list, 0);
    EXPECT_EQ (findRouteSlot (m.processor, 5, m.reso), 0);
    // Even if the routing item is asked for with source 0, no control may enter the mode.
    applySourceAssignment (m.processor.apvts, registry, 0, list, routingModeItem);
    EXPECT_FALSE (first.isInRoutingMode());
    applySourceAssignment (m.processor.apvts, registry, 5, list, routingModeItem);
    EXPECT_TRUE (first.isInRoutingMode());
    EXPECT_EQ (registry.getRoutingSource(), 5);
    exitRoutingMode (registry);
    EXPECT_EQ (registry.getRoutingSource(), 0);
}
} // namespace

namespace
{
TEST (ControlRegistry, DraggedSourcesLightOnlyControlsThatTakeThem)
{
    ControlRegistry registry;
    Knob knob (1, false, false);
    tessik::widgets::ScrubField field (1, false);
    registry.registerKnob (knob, 3);
    registry.registerScrubField (field, 4);

    // The knob lights up for each of these sources, while the scrub field takes 1 and 7 but not 8,
    // 13 or 0. Testing 7 and 8 side by side pins the limit down.
    for (const auto& [source, fieldLit] : { std::pair { 1, true }, { 7, true }, { 8, false }, { 13, false }, { 0, false } })
    {
        SCOPED_TRACE (source);
        highlightDropTargets (registry, source, juce::Colours::orange);
        EXPECT_TRUE (knob.isSourceHighlighted());
        EXPECT_EQ (field.isSourceHighlighted(), fieldLit);
        // Clears between rows, so a highlight left over from one source cannot pass for the next.
        clearDropHighlights (registry);
        EXPECT_FALSE (knob.isSourceHighlighted());
        EXPECT_FALSE (field.isSourceHighlighted());
    }
}
} // namespace

namespace
{
// A source chip's "Assign" menu lists every wired control of the editor: captions repeat from
// card to card (SHAPE, LEVEL, PW, the envelopes' A, D, S and R), so each carries its card's name.
TEST (ControlRegistry, TheEditorsSourceMenuTellsEveryDestinationApart)
{
    // Declared first, so it is in place before the processor and editor are built and until both
    // are gone.
    quarlow::test::ScopedSettingsFolder folder;
    QuarlowAudioProcessor processor;
    quarlow::ui::Editor editor (processor);
    const auto list = quarlow::ui::matrix::wiredDestinations (editor.getControlRegistry());
    // The loop below would pass on an empty list, so the editor must first be seen to have
    // registered its controls.
    ASSERT_GT (list.size(), 30u);

    std::map<juce::String, int> destinationOf;
    for (const auto& item : list)
    {
        SCOPED_TRACE (item.label);
        // emplace keeps the first entry for a name and hands it back when the name comes up again.
        // Two controls may share a name if they lead to the same destination, but not if the
        // destinations differ.
        const auto [at, added] = destinationOf.emplace (item.label, item.destination);
        EXPECT_TRUE (added || at->second == item.destination) << "two destinations under one name";
    }
    // The two escaped bytes are the UTF-8 middle dot between card name and caption. SHAPE is
    // checked on two cards, since the caption alone would not tell them apart.
    for (const char* expected : { "OSCILLATOR A \xc2\xb7 SHAPE", "OSCILLATOR B \xc2\xb7 SHAPE", "SUB \xc2\xb7 LEVEL", "NOISE \xc2\xb7 LEVEL",
                                  "AMP ENV \xc2\xb7 A", "FILTER ENV \xc2\xb7 R", "DCW ENV OSC B \xc2\xb7 S", "FILTER \xc2\xb7 CUTOFF" })
        EXPECT_EQ (destinationOf.count (juce::String (juce::CharPointer_UTF8 (expected))), 1u) << expected;
}
} // namespace
