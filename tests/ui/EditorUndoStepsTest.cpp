/*
 * Performs editor actions that write several parameters for one click, drag or menu choice, and
 * checks that one undo takes back the whole action. Each table entry puts a fresh processor into a
 * starting state, after which the undo history is emptied and an edit of drive is recorded as the
 * step before. The action then runs: the first undo must restore the listed parameters and leave
 * drive as edited, and the second must restore drive. An action split into two steps fails at the
 * first undo, and one merged with the edit before it loses drive too early.
 */
#include "MatrixTestSupport.h"
#include "support/UndoHistory.h"
#include "ValueControlTestSupport.h"
#include "UiTestSupport.h"
#include "tessik/widgets/Knob.h"
#include "ui/matrix/ControlRegistry.h"
#include "ui/matrix/ModulationReadout.h"
#include "ui/matrix/RouteOperations.h"
#include "ui/matrix/RoutingMode.h"
#include "ui/views/MacrosSlideOut.h"
#include "ui/widgets/MacroRow.h"
#include "ui/widgets/OscRelationHub.h"
#include "ui/widgets/RoutingRow.h"
#include "ui/widgets/SubCard.h"

#include <functional>
#include <map>

namespace
{
using quarlow::test::ClearedMatrix;
using quarlow::test::deliver;
using quarlow::test::gesture;
using quarlow::test::plainValue;
using quarlow::test::recordEdits;
using quarlow::test::setPlain;
using quarlow::test::undoRecorded;
using namespace quarlow::ui;

using quarlow::test::lfoSource;

// Runs the action of the first item with this text straight from the menu, without showing it.
// Items that carry no action are passed over even if their text matches. If nothing matches,
// control reaches FAIL(), which needs a function returning void.
void choose (const juce::PopupMenu& menu, const juce::String& text)
{
    // The iterator is left at its default of not entering submenus, so the item must lie at the
    // top level of the menu.
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        if (it.getItem().text == text && it.getItem().action != nullptr)
            return it.getItem().action();
    FAIL() << "no item " << text;
}

// Editor actions that write several parameters for one click or choice.
TEST (EditorUndoSteps, AnActionWritingSeveralParametersIsUndoneInOneStep)
{
    struct Case
    {
        const char* name;
        // Runs before the history is cleared, so what it writes is a starting state and not a step
        // to undo.
        std::function<void (QuarlowAudioProcessor&)> setUp;
        // Receives the index of the cutoff destination from ClearedMatrix; cases that work on a
        // fixed slot or macro ignore it.
        std::function<void (QuarlowAudioProcessor&, int cutoff)> act;
        // Parameters the action must change. One that would end at its starting value cannot be
        // listed, because the test insists on a difference before it undoes.
        std::vector<juce::String> written;
    };
    const std::vector<Case> cases {
        { "a route assigned to a control", [] (QuarlowAudioProcessor&) {},
          [] (QuarlowAudioProcessor& p, int cutoff) { EXPECT_TRUE (matrix::assignRoute (p, lfoSource, cutoff)); },
          { "mod1Source", "mod1Target1Dest", "mod1Target1Depth" } },
        { "a route made by a routing-mode drag", [] (QuarlowAudioProcessor&) {},
          [] (QuarlowAudioProcessor& p, int cutoff)
          {
              matrix::ControlRegistry registry;
              tessik::widgets::Knob knob (1, false, false);
              knob.setBounds (0, 0, 104, 100);
              registry.registerKnob (knob, cutoff);
              matrix::enterRoutingMode (p, lfoSource, registry);
              quarlow::test::Pointer pointer (knob);
              // The route appears during the first drag and its depth moves on during the second.
              // Edits are recorded after the press and after both moves, so the test covers a drag
              // whose writes are recorded in parts and must still be undone as one step.
              pointer.down ({ 52.0f, 80.0f });
              recordEdits (p);
              pointer.drag ({ 52.0f, 40.0f }); // makes the route
              recordEdits (p);
              pointer.drag ({ 52.0f, 20.0f });
              recordEdits (p);
              // Released where the last drag ended, so letting go adds no movement of its own.
              pointer.up ({ 52.0f, 20.0f });
              // Routing mode was entered with this local registry, so it is left before the
              // registry and the knob go out of scope.
              matrix::exitRoutingMode (registry);
          },
          { "mod1Source", "mod1Target1Dest", "mod1Target1Depth" } },
        { "a control's routes removed",
          [] (QuarlowAudioProcessor& p)
          {
              // setUp is not handed the cutoff index, so it looks the index up itself.
              const int cutoff = quarlow::dsp::destinationIndexForParameterId ("filterCutoff");
              setPlain (p, "mod1Source", (float) lfoSource);
              setPlain (p, "mod1Target1Dest", (float) cutoff);
              setPlain (p, "mod1Target1Depth", 0.5f);
              // The second route to the same control sits in another slot and at another target
              // position, with a negative depth. Removal therefore has to look beyond the first
              // slot and the first target.
              setPlain (p, "mod2Source", 3.0f);
              setPlain (p, "mod2Target2Dest", (float) cutoff);
              setPlain (p, "mod2Target2Depth", -0.4f);
          },
          [] (QuarlowAudioProcessor& p, int cutoff) { matrix::removeRoutesTo (p, cutoff); },
          { "mod1Target1Dest", "mod1Target1Depth", "mod2Target2Dest", "mod2Target2Depth" } },
        { "a matrix slot cleared",
          [] (QuarlowAudioProcessor& p)
          {
              setPlain (p, "mod1Source", (float) lfoSource);
              setPlain (p, "matrix1Mode", 2.0f);
              setPlain (p, "mod1Target1Dest", 4.0f);
              setPlain (p, "mod1Target1Depth", 0.5f);
          },
          [] (QuarlowAudioProcessor& p, int)
          {
              // Rows count from 1, so this one edits the mod1 and matrix1 parameters. The macro
              // rows below count from 0, where 0 stands for macro1.
              widgets::RoutingRow row (p.apvts, 1);
              deliver();
              row.clearSlot();
          },
          { "mod1Source", "matrix1Mode", "mod1Target1Dest", "mod1Target1Depth" } },
        { "a macro target chosen", [] (QuarlowAudioProcessor&) {},
          [] (QuarlowAudioProcessor& p, int)
          {
              widgets::MacroRow row (p, 0);
              // Target 0 is macro1Target1. Choosing a destination must also move the depth, since
              // both are listed as written.
              choose (row.buildDestinationMenu (0), "cutoff");
          },
          { "macro1Target1Dest", "macro1Target1Depth" } },
        { "a macro's routing cleared",
          [] (QuarlowAudioProcessor& p)
          {
              setPlain (p, "macro1Target1Dest", 3.0f);
              setPlain (p, "macro1Target1Depth", 0.5f);
              setPlain (p, "macro1Target2Dest", 4.0f);
              setPlain (p, "macro1Target2Depth", -0.3f);
          },
          [] (QuarlowAudioProcessor& p, int) { widgets::MacroRow (p, 0).clearRouting(); },
          { "macro1Target1Dest", "macro1Target1Depth", "macro1Target2Dest", "macro1Target2Depth" } },
        { "the macros reset",
          [] (QuarlowAudioProcessor& p)
          {
              // Two macros that are not neighbours are moved away from their starting values, so
              // the reset has something to change in both.
              setPlain (p, "macro1Value", 0.5f);
              setPlain (p, "macro3Value", 0.7f);
          },
          [] (QuarlowAudioProcessor& p, int) { widgets::MacrosSlideOut (p).getResetButton().onClick(); },
          { "macro1Value", "macro3Value" } },
        { "a sub shape chosen",
          [] (QuarlowAudioProcessor& p)
          {
              setPlain (p, "subMode", 0.0f);
              setPlain (p, "subWave", 3.0f);
          },
          [] (QuarlowAudioProcessor& p, int)
          {
              widgets::SubCard card (p);
              // The synchronous notification runs the dropdown's handler inside this call, so both
              // parameters are written before the test compares them.
              card.getDropdown().setSelectedId (10, juce::sendNotificationSync); // "PWM"
          },
          { "subMode", "subWave" } },
        { "the detune unit changed", [] (QuarlowAudioProcessor& p) { setPlain (p, "osc2Detune", 20.0f); },
          [] (QuarlowAudioProcessor& p, int) { widgets::OscRelationHub (p).chooseDetuneUnit (1); },
          { "osc2DetuneHz", "detuneMode" } },
        { "a linked oscillator edited",
          [] (QuarlowAudioProcessor& p)
          {
              setPlain (p, "oscRelation", 1.0f);
              // Both widths start equal, so a change of the second oscillator can be told from its
              // starting value.
              setPlain (p, "osc1PulseWidth", 0.5f);
              setPlain (p, "osc2PulseWidth", 0.5f);
          },
          [] (QuarlowAudioProcessor& p, int)
          {
              // The hub is a named local because it has to be alive when deliver() lets the
              // mirrored write through.
              widgets::OscRelationHub hub (p);
              gesture (p, "osc1PulseWidth", { 0.3f });
              // The first oscillator's edit is recorded before the mirror has written the second.
              // The late write must still join that step, or one undo would leave osc2PulseWidth
              // at the new value.
              recordEdits (p);
              deliver(); // the mirror follows in a later event
          },
          { "osc1PulseWidth", "osc2PulseWidth" } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Built anew on each pass, so no case sees the parameters or undo history of the one
        // before.
        ClearedMatrix m;
        auto& p = m.processor;
        c.setUp (p);
        deliver();
        // The returned copy is not needed. copyState() also flushes pending parameter values into
        // the state tree, and doing that before the history is cleared keeps the set-up's values
        // from arriving later as a step.
        p.apvts.copyState();
        p.undoManager.clearUndoHistory();

        std::map<juce::String, float> before;
        for (const auto& id : c.written)
            before[id] = plainValue (p, id);
        const float drive = plainValue (p, "drive");
        // Recorded as a step of its own, which shows later whether the action's undo reaches back
        // too far.
        gesture (p, "drive", { 9.0f }); // the edit before
        recordEdits (p);

        c.act (p, m.cutoff);
        // Without this check an action that did nothing would pass, as its parameters would
        // already match the saved values.
        for (const auto& id : c.written)
            ASSERT_NE (plainValue (p, id), before[id]) << id << " is written by the action";

        ASSERT_TRUE (undoRecorded (p));
        for (const auto& id : c.written)
            EXPECT_NEAR (plainValue (p, id), before[id], 1.0e-4f) << id;
        EXPECT_NEAR (plainValue (p, "drive"), 9.0f, 1.0e-4f) << "the edit before stays";
        // The second undo must find the drive edit as the very next step, with nothing left over
        // from the action in between.
        ASSERT_TRUE (undoRecorded (p));
        EXPECT_NEAR (plainValue (p, "drive"), drive, 1.0e-4f);
        // Lets queued messages run while this case's processor still exists.
        deliver();
    }
}
} // namespace
