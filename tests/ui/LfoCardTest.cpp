/*
 * Drives the LFO card against a real processor and follows changes both ways: from the card's
 * controls to the parameters, and from the parameters to the texts and states on show. A click
 * writes its parameter at once, but the controls catch up only when deliver() runs, so the tests
 * call it between a change and a look at the display. The processor is declared before the card
 * that refers to it and so outlives it. A gesture log, started after the setup, counts the edits
 * the host is told about and checks that they are balanced.
 */
#include "MatrixTestSupport.h"
#include "UiTestSupport.h"
#include "ValueControlTestSupport.h"
#include "processor/QuarlowAudioProcessor.h"
#include "tessik/widgets/ParameterChangePump.h"
#include "ui/widgets/LfoCard.h"

#include <thread>

namespace
{
using namespace quarlow::ui::widgets;
using quarlow::test::HostGestureLog;
using quarlow::test::plainValue;
using quarlow::test::setPlain;
using quarlow::test::deliver;
// Being off is nothing more than a depth of zero. The card remembers the depth it had when
// switched off, here 0.6, and writes it back when switched on.
TEST (LfoCard, PowerTakesTheDepthToZeroAndBack)
{
    QuarlowAudioProcessor processor;
    setPlain (processor, "lfo1Depth", 0.6f);
    LfoCard card (processor.apvts, processor);
    EXPECT_FALSE (card.getIsOff());
    EXPECT_TRUE (card.getPowerButton().getToggleState());

    HostGestureLog log (processor);
    card.togglePower();
    deliver();
    EXPECT_FLOAT_EQ (plainValue (processor, "lfo1Depth"), 0.0f);
    EXPECT_TRUE (card.getIsOff());
    EXPECT_EQ (card.getTitleRow().getSubtitle(), "OFF");
    EXPECT_FALSE (card.getPowerButton().getToggleState());
    // The tolerance is needed because JUCE keeps a component's alpha in eight bits: 0.85 comes
    // back as 217/255, about 0.851.
    EXPECT_NEAR (card.getRateField().getAlpha(), 0.85f, 0.005f);

    card.togglePower();
    deliver();
    EXPECT_NEAR (plainValue (processor, "lfo1Depth"), 0.6f, 1e-6f);
    EXPECT_FALSE (card.getIsOff());
    EXPECT_TRUE (card.getTitleRow().getSubtitle().isEmpty());
    EXPECT_NEAR (card.getRateField().getAlpha(), 0.92f, 0.005f);
    // One gesture for switching off and one for switching on.
    EXPECT_EQ (log.of ("lfo1Depth").begins, 2);
    EXPECT_TRUE (log.balanced());

    // Built at depth 0 with nothing remembered: on means full depth.
    setPlain (processor, "lfo1Depth", 0.0f);
    // The remembered depth belongs to the card and not to the processor, so this second card knows
    // nothing of the 0.6 above.
    LfoCard fresh (processor.apvts, processor);
    EXPECT_TRUE (fresh.getIsOff());
    fresh.togglePower();
    EXPECT_FLOAT_EQ (plainValue (processor, "lfo1Depth"), 1.0f);
}

TEST (LfoCard, RateTextFollowsTheSyncMode)
{
    QuarlowAudioProcessor processor;
    auto& tree = processor.apvts;
    auto* rate = tree.getParameter ("lfo1Rate");
    struct Row
    {
        float sync;
        double hz;
        const char* expected;
    };
    // In sync the text depends on the rate's position in its 0 to 1 range: 0.94 is nearer to 8/9
    // than to 1, so it shows 1/24 and not 1/32. Free-running, the rate itself is printed, with two
    // decimals for 2.5 and one for 12.
    const Row rows[] = {
        { 1.0f, rate->convertFrom0to1 (0.0f), "1/1" }, { 1.0f, rate->convertFrom0to1 (0.5f), "1/8" },
        { 1.0f, rate->convertFrom0to1 (1.0f), "1/32" }, { 1.0f, rate->convertFrom0to1 (0.94f), "1/24" },
        { 0.0f, 2.5, "2.50 Hz" },                      { 0.0f, 12.0, "12.0 Hz" },
    };
    for (const auto& r : rows)
    {
        setPlain (processor, "lfo1Sync", r.sync);
        EXPECT_EQ (lfoRateText (tree, r.hz), r.expected) << r.hz << " sync " << r.sync;
    }
    // Phases are shown in whole degrees, and 0.5 becomes 0, not 1.
    EXPECT_EQ (lfoPhaseText (-90.4), juce::String::fromUTF8 ("-90\u00b0"));
    EXPECT_EQ (lfoPhaseText (0.5), juce::String::fromUTF8 ("0\u00b0"));
}

TEST (LfoCard, ATypedRateKeepsTheDivisionItNames)
{
    QuarlowAudioProcessor processor;
    auto* rate = processor.apvts.getParameter ("lfo1Rate");
    LfoCard card (processor.apvts, processor);
    auto& field = card.getRateField();
    // The card is never laid out in this test, so the field gets its size by hand.
    field.setSize (120, 24);
    struct Row
    {
        float sync;
        float startPosition;
        const char* typed; // null: commit the text the editor opens with
        const char* shown;
    };
    const Row rows[] = {
        { 1.0f, 3.0f / 9.0f, nullptr, "1/4" }, // read as 1 Hz, the text named another division
        { 1.0f, 5.0f / 9.0f, "1/4", "1/4" },
        { 1.0f, 0.0f, " 1/32 ", "1/32" },
        { 1.0f, 3.0f / 9.0f, "1/5", "1/4" }, // names no division: nothing changes
        { 0.0f, 0.5f, "2.5 Hz", "2.50 Hz" },
    };
    for (const auto& r : rows)
    {
        SCOPED_TRACE (r.typed != nullptr ? r.typed : "unchanged");
        setPlain (processor, "lfo1Sync", r.sync);
        // Takes a position from 0 to 1, unlike setPlain, which takes the parameter's own units.
        rate->setValueNotifyingHost (r.startPosition);
        deliver();
        quarlow::test::paintComponent (field);
        // Result 6 has to open the inline editor, which the assert below confirms before the
        // editor is used.
        field.handleContextMenuResult (6);
        auto* editor = field.getInlineEditor();
        ASSERT_NE (editor, nullptr);
        // With no typed text, Return commits what the editor opened with, and that must lead back
        // to the same division.
        if (r.typed != nullptr)
            editor->setText (r.typed, false);
        quarlow::test::pressKey (*editor, juce::KeyPress::returnKey);
        quarlow::test::deliverEditorMessages();
        // The text is made from the parameter and not taken from the field, so a field that looks
        // right but writes a wrong value fails.
        EXPECT_EQ (lfoRateText (processor.apvts, rate->convertFrom0to1 (rate->getValue())), r.shown);
    }
}

TEST (LfoCard, SyncSwitchWritesOnceAndFollowsOtherThreads)
{
    QuarlowAudioProcessor processor;
    setPlain (processor, "lfo1Sync", 0.0f);
    LfoCard card (processor.apvts, processor);
    auto* control = card.getSyncControl();
    ASSERT_NE (control, nullptr);
    auto& segments = control->getSegments();
    EXPECT_EQ (segments.getCell (0)->getButtonText(), "SYNC");
    EXPECT_TRUE (segments.getCell (1)->getToggleState()) << "free-running shows RATE";

    HostGestureLog log (processor);
    // Calls the handler directly, which skips JUCE's own toggling of the button. The cell's state
    // can therefore change only through the delivery further down.
    segments.getCell (0)->onClick();
    EXPECT_FLOAT_EQ (plainValue (processor, "lfo1Sync"), 1.0f);
    segments.getCell (0)->onClick();
    EXPECT_EQ (log.of ("lfo1Sync").begins, 1) << "a second click on SYNC changes nothing";
    EXPECT_TRUE (log.balanced());
    deliver();
    EXPECT_TRUE (segments.getCell (0)->getToggleState());
    EXPECT_EQ (control->getDisplayChoice().getIndex(), 0);

    // A write from another thread reaches the cells on the next delivery.
    std::thread other ([&] { setPlain (processor, "lfo1Sync", 0.0f); });
    // After the join the new value is certainly written, yet the cell still shows SYNC. This
    // proves that the other thread didn't touch the component itself.
    other.join();
    EXPECT_TRUE (segments.getCell (0)->getToggleState());
    deliver();
    EXPECT_FALSE (segments.getCell (0)->getToggleState());
    EXPECT_TRUE (segments.getCell (1)->getToggleState());
    EXPECT_EQ (control->getDisplayChoice().getIndex(), 1);

    // The display choice never reaches the saved state.
    juce::MemoryBlock state;
    processor.getStateInformation (state);
    EXPECT_FALSE (state.toString().contains ("lfo1SyncDisplay"));
    // Nor is it a parameter in the tree, so a host has nothing to automate or store.
    EXPECT_EQ (processor.apvts.getParameter ("lfo1SyncDisplay"), nullptr);
}

TEST (LfoCard, LayoutInItsSlot)
{
    QuarlowAudioProcessor processor;
    LfoCard card (processor.apvts, processor);
    card.setSize (440, 216);
    const auto local = card.getLocalBounds();
    // Covers the card's direct children, including those the checks below don't name.
    for (auto* child : card.getChildren())
        EXPECT_TRUE (local.contains (child->getBounds())) << child->getTitle();
    // The right edge is 400 + 24 = 424, which leaves 16 px to the card's edge. The preview strip
    // ends at the same place, 16 + 408.
    EXPECT_EQ (card.getPowerButton().getBounds(), juce::Rectangle<int> (400, 12, 24, 24));
    EXPECT_EQ (card.getRateField().getHeight(), 24);
    // The rate field takes the larger share: its label and values are the widest of the row's fields.
    EXPECT_GE (card.getRateField().getWidth(), card.getDepthField().getWidth());
    EXPECT_LT (card.getSyncControl()->getRight(), card.getRateField().getX());
    EXPECT_EQ (card.getPreviewStrip().getBounds(), juce::Rectangle<int> (16, 48, 408, 120));
    EXPECT_FALSE (card.getShapeDropdown().getBounds().intersects (card.getPowerButton().getBounds()));
}
} // namespace
