/*
 * Drives one macro's performance card against a real processor, with simulated mouse input and
 * direct calls in place of a running editor. The fixture writes the target parameters first and
 * then builds the card, which has them from construction on. Edits travel both ways: drags, the
 * dice and the name label write to the processor, while a change made on the processor shows after
 * the card's refresh(). In the drag and dice tests a gesture log checks that each begin sent to
 * the host gets its end. Layout functions are checked on their own with fixed rectangles. Macro
 * and row indices count from 0, parameter ids from 1.
 */
#include "MatrixTestSupport.h"
#include "MouseSimulation.h"
#include "UiTestSupport.h"
#include "tessik/widgets/Knob.h"
#include "ui/matrix/ControlRegistry.h"
#include "ui/matrix/ModulationIndicators.h"
#include "ui/matrix/RouteOperations.h"
#include "ui/views/MacroCardLayout.h"
#include "ui/views/MacroPerformanceCard.h"
#include "tessik/type/TypeScale.h"
#include "ui/TypeScale.h"
#include "ui/views/PerformPageLayout.h"

namespace
{
using quarlow::test::ClearedMatrix;
using quarlow::test::HostGestureLog;
using quarlow::test::MouseDriver;
using quarlow::test::plainValue;
using quarlow::test::setPlain;
using quarlow::ui::widgets::MacroPerformanceCard;

struct MacroCardFixture
{
    // Declared before the card because members are destroyed in reverse order: the card is built
    // on m.processor and has to go first.
    ClearedMatrix m;
    std::unique_ptr<MacroPerformanceCard> card;

    explicit MacroCardFixture (int assigned = 0)
    {
        // The first target gets the cutoff and any further ones the resonance, so a count of 5
        // repeats one destination in targets 2 to 5. These writes come before the card is built,
        // which is why a first refresh() has nothing to report.
        for (int k = 1; k <= assigned; ++k)
            setPlain (m.processor, quarlow::ui::matrix::macroTargetDestId (1, k), (float) (k == 1 ? m.cutoff : m.reso));
        card = std::make_unique<MacroPerformanceCard> (m.processor, 0);
        card->setSize (320, 200);
    }
    // Refreshes the card by hand, so a test can read getShownValue() straight afterwards without
    // running a message loop.
    void setValue (float v)
    {
        m.processor.setMacroValue (0, v, 0);
        m.processor.setMacroValue (0, v, 2);
        card->refresh();
    }
    juce::Point<float> valueCentre() const { return card->getValueArea().getCentre().toFloat(); }
    // Of use only for a row that has a bar: an unassigned row's bounds are empty and their centre
    // is no place to press.
    juce::Point<float> barCentre (int row) const { return card->getTargetBarBounds (row).getCentre().toFloat(); }
};

TEST (MacroCard, GeometryOfRingNameDiceAndTargetRows)
{
    // A 16 px margin on each side leaves an inner area of 288 x 168, from (16, 16) to (304, 184).
    // The header takes 24 px of it and a 4 px gap follows, so the columns start at y = 44.
    const auto l = quarlow::ui::widgets::layoutMacroCard ({ 0, 0, 320, 200 }, 2);
    EXPECT_EQ (l.dice, juce::Rectangle<int> (280, 16, 24, 24));
    EXPECT_EQ (l.name, juce::Rectangle<int> (40, 16, 240, 24));
    EXPECT_EQ (l.valueColumn, juce::Rectangle<int> (16, 44, 115, 140));
    // The ring's area is a square as wide as its column, centred in the height: 140 - 115 leaves
    // 25 px, so it starts 12 px down, at 56.
    EXPECT_EQ (l.valueArea, juce::Rectangle<int> (16, 56, 115, 115));
    // The targets start 16 px after the value column, 16 + 115 + 16 = 147, and run to the inner
    // right edge at 304.
    EXPECT_EQ (l.targetArea, juce::Rectangle<int> (147, 44, 157, 140));
    ASSERT_EQ (l.targetRows.size(), 2u);
    // Two 24 px rows and a 4 px gap make the 52; (140 - 52) / 2 = 44 px of space above puts the
    // first row at 44 + 44 = 88.
    EXPECT_EQ (l.targetRows[0], juce::Rectangle<int> (147, 88, 157, 24)); // a 52 px stack centred
    EXPECT_EQ (l.targetRows[1], juce::Rectangle<int> (147, 116, 157, 24));
    // The row is cut from its right end: 40 px for the depth text, 40 px for the bar, and the name
    // keeps the remaining 157 - 80 = 77 px.
    const auto parts = quarlow::ui::widgets::layoutMacroTargetRow (l.targetRows[0]);
    EXPECT_EQ (parts.value, juce::Rectangle<int> (264, 88, 40, 24));
    EXPECT_EQ (parts.bar, juce::Rectangle<int> (224, 88, 40, 24));
    EXPECT_EQ (parts.name, juce::Rectangle<int> (147, 88, 77, 24));

    // No room for targets: nothing negative, one row standing for the empty area.
    const auto small = quarlow::ui::widgets::layoutMacroCard ({ 0, 0, 100, 20 }, 6);
    // The two margins need 32 px and the card is 20 px high, so the height must stop at 0 instead
    // of reaching -12. The width left, 100 - 32 = 68, goes entirely to the value column.
    EXPECT_EQ (small.inner.getHeight(), 0);
    EXPECT_TRUE (small.targetArea.isEmpty());
    EXPECT_EQ (small.valueColumn.getWidth(), 68);
    for (auto& row : small.targetRows)
        EXPECT_GE (row.getWidth(), 0);
}

// Every destination a macro can reach reads whole in the cards as the Perform page lays them out,
// and every depth fits its column: names were cut to "MODFX DE..." and "EQ NOTCH ...".
TEST (MacroCard, EveryDestinationNameAndDepthFitsItsRow)
{
    QuarlowAudioProcessor processor;
    auto* dest = dynamic_cast<juce::AudioParameterChoice*> (processor.apvts.getParameter (quarlow::ui::matrix::macroTargetDestId (1, 1)));
    ASSERT_NE (dest, nullptr);
    const auto font = quarlow::ui::type::font (5);
    // Edit mode is laid out separately, so the text has to fit the cards of both layouts.
    for (const bool editMode : { false, true })
    {
        const auto page = quarlow::ui::widgets::layoutPerformPage ({ 0, 0, 1336, 776 }, editMode);
        const auto card = quarlow::ui::widgets::layoutMacroCard (page.cards[0], 4);
        const auto parts = quarlow::ui::widgets::layoutMacroTargetRow (card.targetRows[0]);
        for (int i = 1; i < dest->choices.size(); ++i)
        {
            const auto name = tessik::type::labelText (dest->choices[i]);
            // A name may be squeezed down to the minimum scale, so it is the squeezed width that
            // must fit. The depths below get no such allowance and are measured at full width,
            // with the longest text of either sign.
            EXPECT_LE (font.getStringWidthFloat (name) * quarlow::ui::widgets::macroTargetNameMinimumScale, (float) parts.name.getWidth())
                << name << (editMode ? " (edit mode)" : "");
        }
        for (const char* depth : { "-100%", "+100%" })
            EXPECT_LE (font.getStringWidthFloat (depth), (float) parts.value.getWidth()) << depth;
    }
}

TEST (MacroCard, DraggingTheRingPlaysTheMacroInOneGesture)
{
    struct Case
    {
        bool shift;
        float expected;
    };
    // The expected values follow from a full range of 210 px: 105 px up adds 0.5, so 0.2 becomes
    // 0.7. With shift the same travel counts half, 0.25, which gives 0.45.
    for (auto c : { Case { false, 0.7f }, Case { true, 0.45f } })
    {
        MacroCardFixture f (1);
        f.setValue (0.2f);
        // Created after the starting value is set, so the counts below cover the drag alone.
        HostGestureLog log (f.m.processor);
        MouseDriver mouse (*f.card, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier),
                           c.shift ? juce::ModifierKeys (juce::ModifierKeys::shiftModifier) : juce::ModifierKeys());
        const auto start = f.valueCentre();
        mouse.down (start);
        mouse.drag (start.translated (0, -50));
        // Both positions are offsets from the press, so the total travel is 105 px and not 50 +
        // 105. Two moves also show that a gesture is begun once per drag, not once per move.
        mouse.drag (start.translated (0, -105));
        mouse.up (start.translated (0, -105));
        EXPECT_NEAR (f.m.processor.getMacroValue (0), c.expected, 1e-4f) << c.shift;
        EXPECT_NEAR (f.card->getShownValue(), c.expected, 1e-4f);
        EXPECT_EQ (log.of ("macro1Value").begins, 1);
        EXPECT_EQ (log.of ("macro1Value").ends, 1);
        EXPECT_TRUE (log.balanced()) << log.describe();
    }

    // Far beyond the range: clamped; a press outside the ring does nothing.
    MacroCardFixture f (1);
    MouseDriver mouse (*f.card);
    mouse.down (f.valueCentre());
    // 1000 px would be more than four times the full range, so the value has to stop at 1.
    mouse.drag (f.valueCentre().translated (0, -1000));
    mouse.up (f.valueCentre().translated (0, -1000));
    EXPECT_FLOAT_EQ (f.m.processor.getMacroValue (0), 1.0f);
    HostGestureLog none (f.m.processor);
    // This point lies right of the ring and below the target rows. The press decides what a drag
    // acts on: moving 175 px up afterwards must leave the log without an entry for any parameter.
    mouse.down ({ 300.0f, 195.0f });
    mouse.drag ({ 300.0f, 20.0f });
    mouse.up ({ 300.0f, 20.0f });
    EXPECT_TRUE (none.byId.empty());

    // Double-click on the ring: back to 0.
    f.card->mouseDoubleClick (quarlow::test::mouseEventAt (*f.card, f.valueCentre(), {}, f.valueCentre(), 2));
    // The clamped drag left the value at 1, so reading 0 here proves the reset took place.
    EXPECT_FLOAT_EQ (f.m.processor.getMacroValue (0), 0.0f);
    EXPECT_FLOAT_EQ (f.card->getShownValue(), 0.0f);
}

TEST (MacroCard, DraggingABarSetsTheTargetDepth)
{
    struct Case
    {
        float dx;
        const char* text;
        float depth;
    };
    // A depth of 1 takes 120 px sideways, whatever the bar's own 40 px width: 60 px gives 0.5, and
    // 300 px would give 2.5 but stops at 1. Moving left gives a negative depth.
    const Case cases[] = { { 60.0f, "+50%", 0.5f }, { 300.0f, "+100%", 1.0f }, { -60.0f, "-50%", -0.5f } };
    for (const auto& c : cases)
    {
        MacroCardFixture f (1);
        ASSERT_FALSE (f.card->getTargetBarBounds (0).isEmpty());
        EXPECT_EQ (f.card->getDepthText (0), "0%");
        HostGestureLog log (f.m.processor);
        MouseDriver mouse (*f.card);
        const auto start = f.barCentre (0);
        mouse.down (start);
        mouse.drag (start.translated (c.dx, 0));
        EXPECT_EQ (f.card->getDepthText (0), c.text); // the card shows its own copy while dragging
        mouse.up (start.translated (c.dx, 0));
        EXPECT_EQ (f.card->getDepthText (0), c.text);
        EXPECT_NEAR (plainValue (f.m.processor, "macro1Target1Depth"), c.depth, 1e-4f);
        EXPECT_EQ (log.of ("macro1Target1Depth").begins, 1);
        EXPECT_TRUE (log.balanced()) << log.describe();
        EXPECT_FLOAT_EQ (f.m.processor.getMacroValue (0), 0.0f); // the value is not touched
    }
}

// The card going while the mouse still holds it (the editor closed mid-drag) must end the drag's
// gesture, or the host keeps recording and the undo history folds every later edit into it.
TEST (MacroCard, ACardGoneMidDragEndsItsGesture)
{
    struct Case
    {
        const char* name;
        const char* parameterId;
        bool onBar;
    };
    for (const auto& c : { Case { "value", "macro1Value", false }, Case { "depth", "macro1Target1Depth", true } })
    {
        SCOPED_TRACE (c.name);
        MacroCardFixture f (1);
        HostGestureLog log (f.m.processor);
        {
            // The inner block ends the driver's life before the card it points to is destroyed,
            // and no mouse up is sent.
            MouseDriver mouse (*f.card);
            const auto start = c.onBar ? f.barCentre (0) : f.valueCentre();
            mouse.down (start);
            // Moves along both axes so that one drag serves both cases: the ring follows the
            // vertical part, the bar the horizontal part.
            mouse.drag (start.translated (30, -30));
            ASSERT_EQ (log.of (c.parameterId).begins, 1);
        }
        // Destroying the card is the step under test: the missing end has to come from here.
        f.card.reset();
        EXPECT_EQ (log.of (c.parameterId).ends, 1);
        EXPECT_TRUE (log.balanced()) << log.describe();
    }
}

TEST (MacroCard, ShowsTheFirstFourAssignedTargetsOnly)
{
    MacroCardFixture five (5);
    for (int row = 0; row < 4; ++row)
        EXPECT_FALSE (five.card->getTargetBarBounds (row).isEmpty()) << row;
    EXPECT_TRUE (five.card->getTargetBarBounds (4).isEmpty());

    // The fourth bar drags target 4; target 5 has no bar.
    MouseDriver mouse (*five.card);
    mouse.down (five.barCentre (3));
    // Row 3 is the fourth target, and 24 px of the 120 px range gives the 0.2 expected below.
    mouse.drag (five.barCentre (3).translated (24, 0));
    mouse.up (five.barCentre (3).translated (24, 0));
    EXPECT_NEAR (plainValue (five.m.processor, "macro1Target4Depth"), 0.2f, 1e-4f);
    EXPECT_EQ (plainValue (five.m.processor, "macro1Target5Depth"), 0.0f);

    MacroCardFixture none (0);
    EXPECT_TRUE (none.card->getTargetBarBounds (0).isEmpty());
    EXPECT_FALSE (none.m.processor.isMacroAssigned (0));
    // "NO TARGETS" is drawn where the bars would be.
    const auto withText = quarlow::test::paintComponent (*none.card);
    const auto area = quarlow::ui::widgets::layoutMacroCard (none.card->getLocalBounds(), 0).targetArea;
    bool ink = false;
    // A pixel 2 px inside the corner, taken to be clear of the centred text, serves as the
    // background. The scan along the middle line stops at the first pixel that differs from it.
    const auto background = withText.getPixelAt (area.getX() + 2, area.getY() + 2);
    for (int x = area.getX(); x < area.getRight() && ! ink; ++x)
        ink = withText.getPixelAt (x, area.getCentreY()) != background;
    EXPECT_TRUE (ink);
}

TEST (MacroCard, RefreshFollowsTheProcessorAndSkipsWhatDidNotChange)
{
    MacroCardFixture f (1);
    EXPECT_FALSE (f.card->refresh()); // nothing changed since construction

    f.m.processor.setMacroName (0, "Growl");
    EXPECT_TRUE (f.card->refresh());
    EXPECT_EQ (f.card->getNameLabel().getText(), "Growl");
    EXPECT_FALSE (f.card->refresh());

    setPlain (f.m.processor, "macro1Target1Depth", -0.25f);
    EXPECT_TRUE (f.card->refresh());
    EXPECT_EQ (f.card->getDepthText (0), "-25%");

    // An edit committed empty stores an empty name; the card stands in with the macro's number.
    f.card->getNameLabel().setText ("   ", juce::sendNotificationSync);
    // The synchronous notification has already run the commit when setText() returns, so the
    // stored name can be read at once. Three spaces count as empty.
    EXPECT_EQ (f.m.processor.getMacroName (0), "");
    f.card->refresh();
    EXPECT_EQ (f.card->getNameLabel().getText(), "M1");

    // Typing is never interrupted by a refresh.
    f.card->getNameLabel().showEditor();
    auto* editor = f.card->getNameLabel().getCurrentTextEditor();
    ASSERT_NE (editor, nullptr);
    editor->setText ("Sub", false);
    // Uses a changed value so that the refresh inside has real work to do while the text editor is
    // open.
    f.setValue (0.9f);
    EXPECT_EQ (f.card->getNameLabel().getCurrentTextEditor(), editor);
    EXPECT_EQ (editor->getText(), "Sub");
    // Passing true discards the typed text, so "Sub" is not committed as the name.
    f.card->getNameLabel().hideEditor (true);
}

TEST (MacroCard, TheNameShownCatchesUpOnceAnEditEnds)
{
    // Whatever happened to the name while the label was being typed over, or whatever the label
    // was left holding, the next refresh shows the macro's name (its number when it has none).
    struct Case
    {
        const char* name;
        juce::String before;
        std::function<void (MacroCardFixture&, juce::Label&)> edit;
        juce::String shown;
    };
    // In the first case a refresh meets the new name while it may not touch the label, and must
    // not take it as shown: a later one still has to bring "Reese". In the second, the label
    // showed "M1" for an empty name; committing "" stores the same empty name, so the processor
    // sees no change, yet the label is left blank and must return to "M1".
    const std::vector<Case> cases {
        { "renamed while being typed over, the typing abandoned", "GROW",
          [] (MacroCardFixture& f, juce::Label& label) {
              label.showEditor();
              ASSERT_NE (label.getCurrentTextEditor(), nullptr);
              label.getCurrentTextEditor()->setText ("Sub", false);
              f.m.processor.setMacroName (0, "Reese"); // a program change, another editor
              f.card->refresh();
              label.hideEditor (true);
          },
          "Reese" },
        { "an unnamed macro committed empty", "",
          [] (MacroCardFixture&, juce::Label& label) { label.setText ("", juce::sendNotificationSync); }, "M1" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        MacroCardFixture f (1);
        f.m.processor.setMacroName (0, c.before);
        f.card->refresh();
        auto& label = f.card->getNameLabel();
        c.edit (f, label);
        f.card->refresh();
        EXPECT_EQ (label.getText(), c.shown);
        // A second refresh must find nothing left to do, or the card would report a change each
        // time.
        EXPECT_FALSE (f.card->refresh());
    }
}

TEST (MacroCard, DiceMovesTheValueWithinTheVariationAmount)
{
    MacroCardFixture f (1);
    f.card->setVariationAmount (2.0f);
    // An amount above the range is held at 1, so 2 reads back as 1.
    EXPECT_FLOAT_EQ (f.card->getVariationAmount(), 1.0f);
    f.card->setVariationAmount (0.1f);
    f.setValue (0.5f);
    HostGestureLog log (f.m.processor);
    f.card->getDiceButton().onClick();
    // The roll is not predictable, so its distance is checked instead of its result: from 0.5 with
    // an amount of 0.1 it must land between 0.4 and 0.6, give or take rounding.
    EXPECT_LE (std::abs (f.m.processor.getMacroValue (0) - 0.5f), 0.1f + 1e-4f);
    EXPECT_EQ (log.of ("macro1Value").begins, 1);
    EXPECT_TRUE (log.balanced()) << log.describe();
    EXPECT_EQ (MacroPerformanceCard::depthText (0.004f), "0%");
    // -0.4 % rounds to zero and must not keep its sign as "-0%".
    EXPECT_EQ (MacroPerformanceCard::depthText (-0.004f), "0%");
}

// With no audio running (a stopped host, the standalone program without a device) no block comes
// to latch the macros: an undo or the host's automation must still reach the card's value and the
// ring of the knob the macro modulates at their next refresh.
TEST (MacroCard, CardAndRingFollowTheMacroWithNoAudioRunning)
{
    struct Case
    {
        const char* name;
        std::function<void (QuarlowAudioProcessor&)> change;
        float expected;
    };
    const Case cases[] = {
        { "an undo of the last move", [] (QuarlowAudioProcessor& p) { EXPECT_TRUE (p.undoManager.undo()); }, 0.3f },
        { "host automation", [] (QuarlowAudioProcessor& p) { setPlain (p, "macro1Value", 0.9f); }, 0.9f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        MacroCardFixture f (1);
        setPlain (f.m.processor, "macro1Target1Depth", 0.8f);
        quarlow::ui::matrix::ControlRegistry registry;
        tessik::widgets::Knob knob (1, false, false);
        registry.registerKnob (knob, f.m.cutoff);
        // Two moves, each recorded as its own undo step, so that one undo goes back to 0.3 and not
        // to the starting value.
        for (const float move : { 0.3f, 0.6f })
        {
            f.setValue (move);
            f.m.processor.undoSteps.recordPendingEdits(); // what the move's end asks for on the message loop
        }
        quarlow::ui::matrix::refreshModulationIndicators (f.m.processor, registry);
        ASSERT_FLOAT_EQ (f.card->getShownValue(), 0.6f);
        // The ring sits at 0.5 plus half the range times depth times macro value: 0.5 + 0.5 * 0.8
        // * 0.6 = 0.74. Asserted before the change so that a later match cannot come from a stale
        // start; the undo then gives 0.62 and the automation 0.86.
        ASSERT_NEAR (knob.getModulationPosition(), 0.5 + 0.5 * 0.8 * 0.6, 1.0e-5);

        c.change (f.m.processor);
        f.card->refresh();
        quarlow::ui::matrix::refreshModulationIndicators (f.m.processor, registry);
        EXPECT_NEAR (f.card->getShownValue(), c.expected, 1.0e-5f);
        EXPECT_NEAR (knob.getModulationPosition(), 0.5 + 0.5 * 0.8 * c.expected, 1.0e-5);
    }
}
} // namespace
