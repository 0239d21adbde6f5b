/*
 * Checks what wiring a control to the modulation matrix gives it: sources dropped or chosen from
 * the menu become routes, the depth hooks read and write a route's signed depth, and the MIDI
 * learn toggle arms the processor. Probe classes make the protected hooks callable, so the tests
 * run them directly instead of opening menus. Wiring enters a control into the ControlRegistry
 * that is current at that moment, so a test makes one current first and withdraws it at the end.
 * Results are read back from the processor's parameters, from the registry's entries and from the
 * controls, while a GestureRecorder counts writes and host gestures.
 */
#include "dsp/modulation/ModDestinationTable.h"
#include "MatrixTestSupport.h"
#include "processor/QuarlowAudioProcessor.h"
#include "ui/matrix/ControlRegistry.h"
#include "ui/matrix/ControlWiring.h"
#include "ui/matrix/ModSources.h"
#include "ui/matrix/ModulationIndicators.h"
#include "ui/matrix/ModulationReadout.h"
#include "ui/matrix/RouteOperations.h"
#include "ui/widgets/ModFxCard.h"
#include "ui/widgets/NoiseCard.h"
#include "ui/widgets/OscCard.h"
#include "ui/widgets/OscRelationHub.h"
#include "ui/widgets/SubCard.h"
#include "UiTestSupport.h"
#include "ValueControlTestSupport.h"

#include <map>
#include <memory>

namespace
{
using quarlow::ui::matrix::ControlRegistry;
// A wired knob whose menu stays in the test, with the hooks that its menu calls in reach.
class WiringProbeKnob : public quarlow::test::MenuProbe<tessik::widgets::Knob>
{
public:
    using MenuProbe::MenuProbe;
    using MenuProbe::depthBegin;
    using MenuProbe::depthEnd;
    using MenuProbe::depthGetter;
    using MenuProbe::depthSetter;
    using MenuProbe::describe;
    using MenuProbe::onMidiLearnToggle;
    using MenuProbe::onRemove;
    using MenuProbe::onReveal;
    using MenuProbe::onSourceChosen;
};

// Every matrix and macro parameter watched: each write must lie inside a begin/end of its own
// parameter, and gestures are counted.
class GestureRecorder : private juce::AudioProcessorParameter::Listener
{
public:
    // The "mod" prefix also takes in modFxRate and modFxDepth, so a write to the wired knob's own
    // parameter would be counted as well. Declare the recorder after the processor: its destructor
    // takes it off parameters that must still exist.
    explicit GestureRecorder (QuarlowAudioProcessor& p)
    {
        for (auto* parameter : p.getParameters())
            if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter);
                ranged != nullptr && (ranged->paramID.startsWith ("mod") || ranged->paramID.startsWith ("macro")))
            {
                ranged->addListener (this);
                watched.push_back (ranged);
            }
    }
    ~GestureRecorder() override
    {
        for (auto* parameter : watched)
            parameter->removeListener (this);
    }

    // gestures counts begins, writes counts value changes, and writesOutside those that came while
    // their parameter had no open gesture.
    int gestures = 0, writes = 0, writesOutside = 0;
    bool allClosed() const
    {
        // An end without a begin leaves -1, which counts as unbalanced just like a gesture left
        // open.
        for (auto& [index, depth] : open)
            if (depth != 0)
                return false;
        return true;
    }

private:
    void parameterValueChanged (int index, float) override
    {
        ++writes;
        // operator[] adds a missing index with 0, so the first write to a parameter without a
        // begin counts as outside.
        if (open[index] <= 0)
            ++writesOutside;
    }
    void parameterGestureChanged (int index, bool starting) override
    {
        if (starting)
            ++gestures;
        open[index] += starting ? 1 : -1;
    }

    std::vector<juce::RangedAudioParameter*> watched;
    // Open gestures per parameter index: up by one at each begin, down by one at each end.
    std::map<int, int> open;
};

using quarlow::test::plainValue;
using quarlow::test::setPlain;

// A controller moved on channel 1, as the next audio block brings it (prepared at 64 samples).
void sendController (QuarlowAudioProcessor& p, int controller)
{
    // The block has the 64 samples that the tests pass to prepareToPlay(), which must have run
    // before this is called.
    juce::AudioBuffer<float> buffer (2, 64);
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::controllerEvent (1, controller, 100), 0);
    p.processBlock (buffer, midi);
}

// Slots and targets count from 1: destId (2, 1) is "mod2Target1Dest".
juce::String destId (int slot, int target) { return "mod" + juce::String (slot) + "Target" + juce::String (target) + "Dest"; }
juce::String depthId (int slot, int target) { return "mod" + juce::String (slot) + "Target" + juce::String (target) + "Depth"; }
juce::String sourceId (int slot) { return "mod" + juce::String (slot) + "Source"; }

// A processor with an empty matrix and one knob wired to modFxRate. The macros keep the init
// sound's settings.
struct WiredRate
{
    QuarlowAudioProcessor processor;
    ControlRegistry registry;
    // Held by pointer so that a test can delete the knob while the processor and the registry live
    // on.
    std::unique_ptr<WiringProbeKnob> knob = std::make_unique<WiringProbeKnob> (0, false, false);
    const int destination = quarlow::dsp::destinationIndexForParameterId ("modFxRate");

    WiredRate()
    {
        // The init sound routes some slots: start from an empty matrix.
        for (int slot = 1; slot <= 8; ++slot)
        {
            setPlain (processor, sourceId (slot), 0.0f);
            for (int target = 1; target <= 8; ++target)
            {
                setPlain (processor, destId (slot, target), 0.0f);
                setPlain (processor, depthId (slot, target), 0.0f);
            }
        }
        // The registry must be current before wireKnob() runs, because that call decides which
        // registry the knob is entered in.
        ControlRegistry::setCurrent (&registry);
        knob->attachToParameter (processor.apvts, "modFxRate");
        quarlow::ui::matrix::wireKnob (*knob, processor, "modFxRate", destination);
    }
    ~WiredRate()
    {
        // Members are destroyed only after this body, so the knob is deleted here to be gone
        // before its registry is withdrawn. Where a test has already deleted it, the reset does
        // nothing.
        knob.reset();
        ControlRegistry::withdraw (registry);
    }

    void drop (const char* id)
    {
        // Asks first, as a drag would: JUCE delivers a drop only to a target that said it was
        // interested.
        ASSERT_TRUE (knob->isInterestedInDragSource (quarlow::test::dropPayload (id)));
        knob->itemDropped (quarlow::test::dropPayload (id));
    }
};

TEST (MatrixWiring, DroppingASourceAddsOneRouteOnce)
{
    WiredRate w;
    // The tests below write the destination as a plain 32. This stops the test early if the
    // destination table gives modFxRate another index.
    ASSERT_EQ (w.destination, 32);
    {
        GestureRecorder recorder (w.processor);
        w.drop ("lfo1");
        // One gesture each for the source, the destination and the depth of the new route.
        EXPECT_EQ (recorder.gestures, 3);
        EXPECT_EQ (recorder.writesOutside, 0);
        EXPECT_TRUE (recorder.allClosed());
    }
    EXPECT_NEAR (plainValue (w.processor, sourceId (1)), 5.0f, 0.01f);
    EXPECT_NEAR (plainValue (w.processor, destId (1, 1)), 32.0f, 0.01f);
    EXPECT_NEAR (plainValue (w.processor, depthId (1, 1)), 0.35f, 1e-4f);
    // The two bytes are the UTF-8 form of the middle dot. The space after them also ends the hex
    // escape, which would otherwise run on into any hex digits that follow.
    EXPECT_EQ (quarlow::ui::matrix::describeModulation (w.processor, 32), juce::String (juce::CharPointer_UTF8 ("Modulating: LFO 1 \xc2\xb7 +35%")));
    EXPECT_TRUE (w.knob->isFlashing());

    // A second recorder starts from zero, so the repeated drop is judged alone: it finds the route
    // and must not write even the same values again.
    GestureRecorder again (w.processor);
    w.drop ("lfo1");
    EXPECT_EQ (again.writes, 0);
}

TEST (MatrixWiring, ASourceAlreadyRoutedGetsNoSecondRoute)
{
    struct Fixture
    {
        const char* name;
        std::function<void (QuarlowAudioProcessor&)> setUp;
    };
    // In the first case slot 1 already has LFO 1 and free targets, which makes it a tempting place
    // for the new route although slot 2 holds it. In the second, slot 1 has no source but its
    // target 3 still names 32. Giving the slot LFO 1 and filling target 1 without regard to target
    // 3 would make two routes.
    const Fixture fixtures[] = {
        { "routed from a later slot", [] (QuarlowAudioProcessor& p) {
              setPlain (p, sourceId (1), 5.0f);
              setPlain (p, destId (1, 1), 10.0f);
              setPlain (p, sourceId (2), 5.0f);
              setPlain (p, destId (2, 1), 32.0f);
              setPlain (p, depthId (2, 1), 0.5f);
          } },
        { "a free slot's stale target names it", [] (QuarlowAudioProcessor& p) {
              setPlain (p, destId (1, 3), 32.0f);
          } },
    };
    for (const auto& f : fixtures)
    {
        SCOPED_TRACE (f.name);
        WiredRate w;
        f.setUp (w.processor);
        w.drop ("lfo1");
        int routes = 0;
        // Counts over all 64 targets whatever their depth. The values are rounded because they
        // pass through the parameter's 0 to 1 range and may come back slightly off a whole number.
        for (int slot = 1; slot <= 8; ++slot)
            for (int target = 1; target <= 8; ++target)
                if (juce::roundToInt (plainValue (w.processor, sourceId (slot))) == 5 && juce::roundToInt (plainValue (w.processor, destId (slot, target))) == 32)
                    ++routes;
        EXPECT_EQ (routes, 1);
    }
}

// Two routes reach destination 32: slot 2 target 1 at -0.4 and slot 5 target 3 at 0.2. Slot 2
// target 2 goes to destination 10 and is there to show that edits for 32 leave it alone.
void routeTwoSlots (QuarlowAudioProcessor& p)
{
    setPlain (p, sourceId (2), 5.0f); // LFO 1, inverted
    setPlain (p, destId (2, 1), 32.0f);
    setPlain (p, depthId (2, 1), -0.4f);
    setPlain (p, destId (2, 2), 10.0f);
    setPlain (p, depthId (2, 2), 0.6f);
    setPlain (p, sourceId (5), 1.0f); // velocity
    setPlain (p, destId (5, 3), 32.0f);
    setPlain (p, depthId (5, 3), 0.2f);
}

TEST (MatrixWiring, DepthIsSignedThroughout)
{
    WiredRate w;
    routeTwoSlots (w.processor);
    using namespace quarlow::ui::matrix;

    // With two routes to the control, the description and the depth getter both speak for the one
    // in the lowest slot.
    EXPECT_EQ (w.knob->describe(), juce::String (juce::CharPointer_UTF8 ("Modulating: LFO 1 \xc2\xb7 -40%")));
    EXPECT_NEAR (w.knob->depthGetter(), -0.4f, 1e-4f);

    // Overlays and dots list both routes in slot order, so LFO 1 from slot 2 comes before velocity
    // from slot 5. The single colour is that of the first route's source.
    const auto overlays = modulationOverlays (w.processor, 32);
    ASSERT_EQ (overlays.size(), 2u);
    EXPECT_NEAR (overlays[0].depth, -0.4f, 1e-4f);
    EXPECT_EQ (overlays[0].colour, sourceColour (5));
    EXPECT_NEAR (overlays[1].depth, 0.2f, 1e-4f);
    const auto dots = sourceDots (w.processor, 32);
    ASSERT_EQ (dots.size(), 2u);
    EXPECT_EQ (dots[0].source, 5);
    EXPECT_EQ (dots[1].source, 1);
    EXPECT_EQ (modulationColour (w.processor, 32), sourceColour (5));

    // The slider writes the lower slot's route only, with its sign, in one gesture.
    GestureRecorder recorder (w.processor);
    // The begin and end hooks frame the whole drag, so the two setter calls between them share one
    // gesture and the last value stays.
    w.knob->depthBegin();
    w.knob->depthSetter (0.7f);
    w.knob->depthSetter (-0.25f);
    w.knob->depthEnd();
    EXPECT_NEAR (plainValue (w.processor, depthId (2, 1)), -0.25f, 1e-4f);
    EXPECT_NEAR (plainValue (w.processor, depthId (5, 3)), 0.2f, 1e-4f);
    EXPECT_NEAR (plainValue (w.processor, depthId (2, 2)), 0.6f, 1e-4f);
    EXPECT_EQ (recorder.gestures, 1);
    EXPECT_EQ (recorder.writesOutside, 0);
    EXPECT_TRUE (recorder.allClosed());

    // A write without a drag around it is a gesture of its own.
    w.knob->depthSetter (0.5f);
    // The recorder still holds the drag's gesture, so 2 means one more for this write.
    EXPECT_EQ (recorder.gestures, 2);
    EXPECT_EQ (recorder.writesOutside, 0);
}

TEST (MatrixWiring, NothingRoutedReadsEmptyAndWritesNothing)
{
    WiredRate w;
    using namespace quarlow::ui::matrix;
    GestureRecorder recorder (w.processor);
    EXPECT_TRUE (w.knob->describe().isEmpty());
    EXPECT_EQ (w.knob->depthGetter(), 0.0f);
    // With no route there is no depth parameter to open a gesture on. The begin, the write and the
    // end must then all pass without touching the host.
    w.knob->depthBegin();
    w.knob->depthSetter (0.5f);
    w.knob->depthEnd();
    w.knob->onRemove();
    EXPECT_EQ (recorder.writes, 0);
    EXPECT_EQ (recorder.gestures, 0);
    EXPECT_TRUE (modulationOverlays (w.processor, 32).empty());
    EXPECT_TRUE (sourceDots (w.processor, 32).empty());
    EXPECT_EQ (modulationColour (w.processor, 32), juce::Colours::transparentBlack);
    EXPECT_FALSE (w.knob->isModulated());
}

TEST (MatrixWiring, MacroAssignmentsGiveScaledOverlaysAndTheirDot)
{
    WiredRate w;
    using namespace quarlow::ui::matrix;
    setPlain (w.processor, "macro1Target2Dest", 32.0f);
    setPlain (w.processor, "macro1Target2Depth", -0.6f);
    // Macros count from 0 here but from 1 in the parameter ids, so this is the value of macro1.
    w.processor.setMacroValue (0, 0.5f, 1);

    const auto overlays = modulationOverlays (w.processor, 32);
    ASSERT_EQ (overlays.size(), 1u);
    // The overlay shows the depth scaled by the macro's present value: -0.6 * 0.5 = -0.3.
    EXPECT_NEAR (overlays[0].depth, -0.3f, 1e-4f);
    EXPECT_EQ (overlays[0].kind, 1);
    const auto dots = sourceDots (w.processor, 32);
    ASSERT_EQ (dots.size(), 1u);
    // Macro 1 appears as source 13 in the dots, and its colour comes from the same table as those
    // of the matrix sources.
    EXPECT_EQ (dots[0].source, 13);
    EXPECT_EQ (dots[0].colour, sourceColour (13));
    EXPECT_TRUE (w.knob->describe().isEmpty()); // macros are not described
}

TEST (MatrixWiring, RemoveClearsEveryRouteToTheControlOnly)
{
    WiredRate w;
    routeTwoSlots (w.processor);
    // A macro assignment to the same destination, which the removal must leave in place.
    setPlain (w.processor, "macro1Target1Dest", 32.0f);
    setPlain (w.processor, "macro1Target1Depth", 0.5f);

    GestureRecorder recorder (w.processor);
    w.knob->onRemove();
    EXPECT_EQ (recorder.writesOutside, 0);
    EXPECT_TRUE (recorder.allClosed());
    // Both the destination and the depth go back to 0. A depth left behind would make a slot
    // without a source read as a partial route.
    for (auto [slot, target] : { std::pair { 2, 1 }, std::pair { 5, 3 } })
    {
        EXPECT_EQ (plainValue (w.processor, destId (slot, target)), 0.0f);
        EXPECT_EQ (plainValue (w.processor, depthId (slot, target)), 0.0f);
    }
    EXPECT_NEAR (plainValue (w.processor, destId (2, 2)), 10.0f, 0.01f);
    EXPECT_NEAR (plainValue (w.processor, depthId (2, 2)), 0.6f, 1e-4f);
    // Slot 2 keeps its source because its second target still uses it; clearing it would silence
    // the route to destination 10.
    EXPECT_NEAR (plainValue (w.processor, sourceId (2)), 5.0f, 0.01f);
    EXPECT_NEAR (plainValue (w.processor, "macro1Target1Dest"), 32.0f, 0.01f);
}

TEST (MatrixWiring, ADragKeepsItsParameterWhenTheRouteMoves)
{
    WiredRate w;
    routeTwoSlots (w.processor);
    GestureRecorder recorder (w.processor);
    // The route is picked here and held until depthEnd(). If each write looked it up afresh, the
    // second one would land in slot 5 once slot 2's route is gone.
    w.knob->depthBegin();
    w.knob->depthSetter (-0.5f);
    // Meanwhile the route in slot 2 goes away: the first route is now slot 5's.
    setPlain (w.processor, destId (2, 1), 0.0f);
    w.knob->depthSetter (-0.6f);
    w.knob->depthEnd();

    // The last write still went to slot 2's depth, although that target no longer has a
    // destination, and slot 5 kept its 0.2.
    EXPECT_NEAR (plainValue (w.processor, depthId (2, 1)), -0.6f, 1e-4f);
    EXPECT_NEAR (plainValue (w.processor, depthId (5, 3)), 0.2f, 1e-4f);
    EXPECT_TRUE (recorder.allClosed());
    EXPECT_EQ (recorder.writesOutside, 1); // only the test's own write of the destination
}

TEST (MatrixWiring, ADepthDragCutShortEndsItsGesture)
{
    // The knob goes (the editor closed) or is wired again while the mouse still drags its ring.
    for (const bool rewire : { false, true })
    {
        // Names the variant in failure messages, since both run through the same checks.
        SCOPED_TRACE (rewire ? "wired again" : "gone");
        WiredRate w;
        routeTwoSlots (w.processor);
        GestureRecorder recorder (w.processor);
        w.knob->depthBegin();
        w.knob->depthSetter (-0.5f);
        ASSERT_EQ (recorder.gestures, 1);
        // Makes sure that the gesture is really open; otherwise the check after the interruption
        // would pass without proving anything.
        ASSERT_FALSE (recorder.allClosed());
        if (rewire)
            quarlow::ui::matrix::wireKnob (*w.knob, w.processor, "modFxRate", w.destination);
        else
            w.knob.reset();
        EXPECT_TRUE (recorder.allClosed());
        // Still 1: wiring the knob again closes the running gesture but does not start another one
        // in its place.
        EXPECT_EQ (recorder.gestures, 1);
    }
}

TEST (MatrixWiring, DeletedControlsLeaveTheRegistry)
{
    QuarlowAudioProcessor processor;
    ControlRegistry registry;
    ControlRegistry::setCurrent (&registry);
    {
        // Two knobs live on the heap so that they can be deleted early, while the third lasts
        // until the end of the block.
        auto a = std::make_unique<WiringProbeKnob> (0, false, false);
        auto b = std::make_unique<WiringProbeKnob> (0, false, false);
        WiringProbeKnob c (0, false, false);
        quarlow::ui::matrix::wireKnob (*a, processor, "modFxRate", 32);
        quarlow::ui::matrix::wireKnob (*b, processor, "modFxDepth", 33);
        quarlow::ui::matrix::wireKnob (c, processor, "postEqNotchHz", 40);
        quarlow::ui::matrix::wireKnob (c, processor, "postEqNotchHz", 41); // again: one entry, new destination
        ASSERT_EQ (registry.knobs.size(), 3u);
        // The repeated wiring updated the knob's existing entry in place, so it is still the
        // third.
        EXPECT_EQ (registry.knobs[2].destination, 41);
        // The knobs go before the walks, and pruneKnobs() comes only after them. The walks must
        // therefore cope with entries whose component no longer exists.
        a.reset();
        b.reset();
        // The walks over the registry reach only the knob that still exists.
        quarlow::ui::matrix::highlightDropTargets (registry, 5, juce::Colours::red);
        quarlow::ui::matrix::clearDropHighlights (registry);
        quarlow::ui::matrix::refreshModulationIndicators (processor, registry);
        registry.pruneKnobs();
        ASSERT_EQ (registry.knobs.size(), 1u);
        EXPECT_EQ (registry.knobs[0].component.getComponent(), &c);
    }
    // The last knob was destroyed at the end of the block, so its entry can now be pruned too.
    registry.pruneKnobs();
    EXPECT_TRUE (registry.knobs.empty());
    ControlRegistry::withdraw (registry);
}

TEST (MatrixWiring, RevealGoesToTheRegistryTheControlWasWiredInto)
{
    QuarlowAudioProcessor processor;
    // On the heap so that it can be destroyed before the knob that was wired into it.
    auto own = std::make_unique<ControlRegistry>();
    ControlRegistry other;
    ControlRegistry::setCurrent (own.get());
    WiringProbeKnob knob (0, false, false);
    quarlow::ui::matrix::wireKnob (knob, processor, "modFxRate", 32);
    ControlRegistry::setCurrent (&other); // a second editor opened since

    int ownReveals = 0, otherReveals = 0;
    // The comparison adds 1 only for destination 32, so a reveal of the wrong destination would
    // leave the count at 0.
    own->onReveal = [&] (int destination) { ownReveals += destination == 32; };
    other.onReveal = [&] (int) { ++otherReveals; };
    knob.onReveal();
    EXPECT_EQ (ownReveals, 1);
    EXPECT_EQ (otherReveals, 0);

    ControlRegistry::withdraw (*own);
    own.reset(); // its editor closed: the knob's reveal does nothing
    // The knob has outlived its registry. It must neither use the dead one nor fall back on the
    // registry that is current now.
    knob.onReveal();
    EXPECT_EQ (otherReveals, 0);
    ControlRegistry::withdraw (other);
}

// The indicator shows what the processor holds: the toggle arms or cancels there, and a learnt
// controller, a cancel or another control armed turns the indicator off at the next refresh.
TEST (MatrixWiring, MidiLearnShowsExactlyWhileTheProcessorIsArmedForTheControl)
{
    WiredRate w;
    auto& p = w.processor;
    // Preparing comes first because sendController() runs a real audio block.
    p.setRateAndBufferSizeDetails (48000.0, 64);
    p.prepareToPlay (48000.0, 64);
    auto other = std::make_unique<WiringProbeKnob> (0, false, false);
    other->attachToParameter (p.apvts, "filterCutoff");
    quarlow::ui::matrix::wireKnob (*other, p, "filterCutoff", quarlow::dsp::destinationIndexForParameterId ("filterCutoff"));
    // Stands in for the editor's regular refresh, which brings the indicators in line with the
    // processor when something other than a toggle changed it.
    const auto refresh = [&] { quarlow::ui::matrix::refreshModulationIndicators (p, w.registry); };

    // No refresh follows: a toggle must update the indicator by itself.
    w.knob->onMidiLearnToggle(); // arm
    EXPECT_TRUE (p.isMidiLearnArmedFor ("modFxRate"));
    EXPECT_TRUE (w.knob->isMidiLearnActive());
    w.knob->onMidiLearnToggle(); // cancel
    EXPECT_FALSE (p.isMidiLearnArmedFor ("modFxRate"));
    EXPECT_FALSE (w.knob->isMidiLearnActive());

    // Arming another control disarms this one, at once.
    w.knob->onMidiLearnToggle();
    // The processor has one armed parameter at a time, so arming filterCutoff replaces modFxRate,
    // and the first knob's indicator goes out without a refresh.
    other->onMidiLearnToggle();
    EXPECT_FALSE (w.knob->isMidiLearnActive());
    EXPECT_TRUE (other->isMidiLearnActive());
    EXPECT_EQ (p.getMidiLearnArmedParameterId(), "filterCutoff");

    // A controller arrives: learnt, nothing armed, no indicator.
    sendController (p, 21);
    // An empty id means that nothing is armed: the controller was taken for filterCutoff and the
    // learning ended.
    EXPECT_TRUE (p.getMidiLearnArmedParameterId().isEmpty());
    refresh();
    EXPECT_FALSE (other->isMidiLearnActive());
    EXPECT_FALSE (w.knob->isMidiLearnActive());

    // Cancelled elsewhere (the processor alone): the indicator follows too.
    w.knob->onMidiLearnToggle();
    p.cancelMidiLearn();
    refresh();
    EXPECT_FALSE (w.knob->isMidiLearnActive());
    // After a cancel from elsewhere the toggle must go by the processor's state. One that kept its
    // own on/off flag would cancel here instead of arming.
    w.knob->onMidiLearnToggle(); // the next toggle arms again
    EXPECT_TRUE (p.isMidiLearnArmedFor ("modFxRate"));
    other.reset();
    p.releaseResources();
}

// A control that no route reaches still takes MIDI learn, and its indicator ends as every other
// one does: when another control is armed, when a controller is learnt and when the processor
// cancels. Left on, it would tell the user that moving a controller sets this parameter.
TEST (MatrixWiring, MidiLearnOnAControlNoRouteReachesEndsAsOnAnyOther)
{
    class ProbeField : public quarlow::test::MenuProbe<tessik::widgets::ScrubField>
    {
    public:
        using MenuProbe::MenuProbe;
        using MenuProbe::onMidiLearnToggle;
    };
    // Lets one loop handle knobs and scrub fields alike: the control is owned as a plain
    // component, and the two functions reach the concrete type behind it. They hold a raw pointer,
    // so they must not be called once the control has been reset.
    struct Wired
    {
        std::unique_ptr<juce::Component> control;
        std::function<void()> toggle;
        std::function<bool()> shows;
    };
    struct Case
    {
        const char* what;
        const char* parameterId;
        std::function<Wired (QuarlowAudioProcessor&, const char*)> wire;
    };
    const Case cases[] = {
        { "knob", "driveMix",
          [] (QuarlowAudioProcessor& p, const char* id)
          {
              auto knob = std::make_unique<WiringProbeKnob> (0, false, false);
              knob->attachToParameter (p.apvts, id);
              quarlow::ui::matrix::wireKnob (*knob, p, id, quarlow::dsp::destinationIndexForParameterId (id));
              // The raw pointer is taken before the unique_ptr is moved from. The object stays
              // where it is on the heap, so the pointer remains good.
              auto* k = knob.get();
              return Wired { std::move (knob), [k] { k->onMidiLearnToggle(); }, [k] { return k->isMidiLearnActive(); } };
          } },
        { "scrub field", "lfo1Phase",
          [] (QuarlowAudioProcessor& p, const char* id)
          {
              auto field = std::make_unique<ProbeField> (1, false);
              field->attachToParameter (p.apvts, id);
              // The destination passed is 0, so the wiring must set up MIDI learn even where there
              // is nothing to route to.
              quarlow::ui::matrix::wireScrubField (*field, p, id, quarlow::dsp::destinationIndexForParameterId (id));
              auto* f = field.get();
              return Wired { std::move (field), [f] { f->onMidiLearnToggle(); }, [f] { return f->isMidiLearnActive(); } };
          } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Index 0 stands for "no destination". If the parameter ever became a destination, the
        // case would no longer test what it is for, so it stops here.
        ASSERT_EQ (quarlow::dsp::destinationIndexForParameterId (c.parameterId), 0) << "a parameter no route reaches";
        // Brings a second wired control, on modFxRate, whose learn toggle can take the armed state
        // away from the one under test.
        WiredRate w;
        auto& p = w.processor;
        p.setRateAndBufferSizeDetails (48000.0, 64);
        p.prepareToPlay (48000.0, 64);
        auto control = c.wire (p, c.parameterId);
        const auto refresh = [&] { quarlow::ui::matrix::refreshModulationIndicators (p, w.registry); };

        control.toggle();
        ASSERT_TRUE (p.isMidiLearnArmedFor (c.parameterId));
        EXPECT_TRUE (control.shows());

        w.knob->onMidiLearnToggle(); // another control armed
        EXPECT_TRUE (p.isMidiLearnArmedFor ("modFxRate"));
        EXPECT_FALSE (control.shows()) << "still shown while another control learns";

        // Takes the armed state back from the knob, so that the controller that follows is learnt
        // for this control.
        control.toggle();
        ASSERT_TRUE (p.isMidiLearnArmedFor (c.parameterId));
        sendController (p, 22);
        ASSERT_TRUE (p.getMidiLearnArmedParameterId().isEmpty());
        refresh();
        EXPECT_FALSE (control.shows()) << "still shown after the controller was learnt";

        control.toggle();
        ASSERT_TRUE (p.isMidiLearnArmedFor (c.parameterId));
        p.cancelMidiLearn(); // Escape
        refresh();
        EXPECT_FALSE (control.shows()) << "still shown after the learning was cancelled";

        p.beginMidiLearn (c.parameterId); // armed from elsewhere
        // The processor was armed without the control's own toggle, so its indicator can come on
        // only through the refresh.
        refresh();
        EXPECT_TRUE (control.shows());
        p.cancelMidiLearn();
        control.control.reset();
        refresh(); // a deleted control is passed over
        p.releaseResources();
    }
}

// The tooltip names the routes as they are now, whatever changed them: a route added to a knob
// that a macro already modulates, a depth set from the Matrix page.
TEST (MatrixWiring, TheModulationTooltipFollowsEveryChangeOfTheRoutes)
{
    WiredRate w;
    auto& p = w.processor;
    w.knob->setTooltip ("Mod FX rate");
    const auto macroDest = [&] (int target) { return "macro1Target" + juce::String (target) + "Dest"; };
    // Only a macro reaches the knob at first: it counts as modulated, but macros are not
    // described, so the tooltip stays plain. The route added next therefore does not change
    // whether the knob is modulated, only what there is to tell.
    setPlain (p, macroDest (1), (float) w.destination);
    quarlow::ui::matrix::refreshModulationIndicators (p, w.registry);
    ASSERT_TRUE (w.knob->isModulated());
    EXPECT_EQ (w.knob->getTooltip(), "Mod FX rate");

    // From here on the tooltip is read straight after each write, with no refresh between, so it
    // cannot depend on one.
    quarlow::ui::matrix::assignRoute (p, 5, w.destination);
    EXPECT_TRUE (w.knob->getTooltip().contains ("LFO 1")) << w.knob->getTooltip();
    EXPECT_TRUE (w.knob->getTooltip().contains ("+35%")) << w.knob->getTooltip();

    // The slot is looked up rather than assumed. The target is 1 because the route went into an
    // empty slot, whose first target is free.
    setPlain (p, depthId (quarlow::ui::matrix::findRouteSlot (p, 5, w.destination), 1), -0.65f);
    EXPECT_TRUE (w.knob->getTooltip().contains ("-65%")) << w.knob->getTooltip();
}

TEST (MatrixWiring, ModulateFromTheMenuAddsTheRoute)
{
    WiredRate w;
    w.knob->onSourceChosen (5);
    // Choosing the same source again must add nothing, neither in the next target of slot 1 nor in
    // slot 2; the last two checks look there.
    w.knob->onSourceChosen (5);
    EXPECT_NEAR (plainValue (w.processor, sourceId (1)), 5.0f, 0.01f);
    EXPECT_NEAR (plainValue (w.processor, destId (1, 1)), 32.0f, 0.01f);
    EXPECT_EQ (plainValue (w.processor, destId (1, 2)), 0.0f);
    EXPECT_EQ (plainValue (w.processor, sourceId (2)), 0.0f);
}

TEST (MatrixWiring, EffectCardsWireExactlyTheirModulatableKnobs)
{
    QuarlowAudioProcessor processor;
    ControlRegistry registry;
    ControlRegistry::setCurrent (&registry);
    {
        // The card wires its knobs while it is being built, so the registry has to be current
        // before this line.
        quarlow::ui::widgets::ModFxCard card (processor.apvts, processor);
        // Exactly two entries: a further knob on the card that was wired by mistake would fail
        // here.
        ASSERT_EQ (registry.knobs.size(), 2u);
        EXPECT_EQ (registry.knobs[0].destination, quarlow::dsp::destinationIndexForParameterId ("modFxRate"));
        EXPECT_EQ (registry.knobs[1].destination, quarlow::dsp::destinationIndexForParameterId ("modFxDepth"));
        EXPECT_EQ (registry.knobs[0].component.getComponent(), card.getKnobs()[0]);
    }
    // The block has ended and the card and its knobs are gone, so pruning must leave the list
    // empty.
    registry.pruneKnobs();
    EXPECT_TRUE (registry.knobs.empty());
    ControlRegistry::withdraw (registry);
}

TEST (MatrixWiring, ScrubFieldsGetHooksButNoRingOrFlag)
{
    QuarlowAudioProcessor processor;
    ControlRegistry registry;
    ControlRegistry::setCurrent (&registry);
    {
        tessik::widgets::ScrubField field (1, false);
        quarlow::ui::matrix::wireScrubField (field, processor, "modFxRate", 32);
        // Scrub fields go into a list of their own, apart from the knobs.
        ASSERT_EQ (registry.scrubFields.size(), 1u);
        EXPECT_TRUE (registry.knobs.empty());
        field.itemDropped (quarlow::test::dropPayload ("lfo1"));
        // findRouteSlot() gives a slot number from 1, or 0 when there is no such route. The matrix
        // was not cleared here, so which slot the route takes is left open.
        EXPECT_GT (quarlow::ui::matrix::findRouteSlot (processor, 5, 32), 0);
    }
    ControlRegistry::withdraw (registry);
}

TEST (MatrixWiring, SoundSourceCardsTakeDroppedSourcesOnTheirModulatableControls)
{
    using namespace quarlow::ui::widgets;
    using Make = std::function<std::unique_ptr<juce::Component> (QuarlowAudioProcessor&)>;
    // The ids stand in the order in which the card is expected to wire its controls, because the
    // lists are compared element by element.
    struct Case
    {
        const char* name;
        Make make;
        std::vector<const char*> knobIds, fieldIds;
    };
    const Case cases[] = {
        { "osc A", [] (QuarlowAudioProcessor& p) { return std::make_unique<OscCard> (p, 1); }, { "osc1DcwDepth", "osc1Level" }, { "osc1PulseWidth" } },
        { "osc B", [] (QuarlowAudioProcessor& p) { return std::make_unique<OscCard> (p, 2); }, { "osc2DcwDepth", "osc2Level" }, { "osc2PulseWidth" } },
        // DETUNE is no destination.
        { "hub", [] (QuarlowAudioProcessor& p) { return std::make_unique<OscRelationHub> (p); }, { "oscDrift", "osc2PhaseOffset" }, {} },
        // DIRT's and HPF's parameters have no destination.
        { "sub", [] (QuarlowAudioProcessor& p) { return std::make_unique<SubCard> (p); }, { "subLevel" }, {} },
        { "noise", [] (QuarlowAudioProcessor& p) { return std::make_unique<NoiseCard> (p); }, { "noiseLevel" }, {} },
    };
    // Turns the expected ids into destination indexes, so that they can be compared with what the
    // registry holds.
    const auto destinationsOf = [] (const std::vector<const char*>& ids)
    {
        std::vector<int> destinations;
        for (const auto* id : ids)
            destinations.push_back (quarlow::dsp::destinationIndexForParameterId (id));
        return destinations;
    };
    const auto registered = [] (const std::vector<ControlRegistry::Entry>& entries)
    {
        std::vector<int> destinations;
        for (const auto& entry : entries)
            destinations.push_back (entry.destination);
        return destinations;
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Each card gets an empty matrix: the init sound's own routes could otherwise already
        // answer the searches below.
        quarlow::test::ClearedMatrix m;
        ControlRegistry registry;
        ControlRegistry::setCurrent (&registry);
        {
            auto card = c.make (m.processor);
            // Comparing whole vectors checks number, order and destinations together, so a control
            // wired without being listed fails as well as a missing one.
            EXPECT_EQ (registered (registry.knobs), destinationsOf (c.knobIds));
            EXPECT_EQ (registered (registry.scrubFields), destinationsOf (c.fieldIds));

            // A source dropped on each wired control routes to that control's destination.
            for (const auto& entry : registry.knobs)
            {
                auto* knob = dynamic_cast<tessik::widgets::Knob*> (entry.component.getComponent());
                // Null if the entry's component is gone or is not a knob; the lines below could
                // not use it then.
                ASSERT_NE (knob, nullptr);
                EXPECT_TRUE (card->isParentOf (knob));
                EXPECT_TRUE (knob->isInterestedInDragSource (quarlow::test::dropPayload ("lfo1")));
                // No route before the drop, so the one found afterwards must come from it. Earlier
                // drops in the loop used the same source but other destinations.
                EXPECT_EQ (quarlow::ui::matrix::findRouteSlot (m.processor, 5, entry.destination), 0);
                knob->itemDropped (quarlow::test::dropPayload ("lfo1"));
                EXPECT_GT (quarlow::ui::matrix::findRouteSlot (m.processor, 5, entry.destination), 0) << entry.destination;
                EXPECT_TRUE (knob->isFlashing());
            }
            for (const auto& entry : registry.scrubFields)
            {
                auto* field = dynamic_cast<tessik::widgets::ScrubField*> (entry.component.getComponent());
                ASSERT_NE (field, nullptr);
                EXPECT_TRUE (card->isParentOf (field));
                field->itemDropped (quarlow::test::dropPayload ("lfo1"));
                // On osc A and osc B this drop comes after those on two knobs, so LFO 1 already
                // has two routes and must gain a third.
                EXPECT_GT (quarlow::ui::matrix::findRouteSlot (m.processor, 5, entry.destination), 0) << entry.destination;
            }
        }
        // The card went at the end of the inner block, so no wired control is left when its
        // registry is withdrawn.
        ControlRegistry::withdraw (registry);
    }
}
} // namespace
