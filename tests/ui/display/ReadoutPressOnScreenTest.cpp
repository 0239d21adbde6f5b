// A press on the value text beside a control that follows the pointer leaves the value alone,
// through the display server: a route's depth readout takes a double-click and typing, and Escape
// over it keeps the depth; the depth text of a knob's modulation menu and the value text of the
// Pattern page's faders move nothing when clicked. Skipped without a display.
#include "ui/display/EditorUnderInput.h"
#include "dsp/modulation/ModDestinationTable.h"
#include "tessik/widgets/DepthSliderItem.h"
#include "tessik/widgets/PerformanceControl.h"
#include "ui/matrix/RouteOperations.h"
#include "ui/views/PlayOverlay.h"
#include "ui/widgets/RoutingRow.h"

namespace
{
using quarlow::test::DisplayServerInput;
using quarlow::test::pumpMessagesFor;
using quarlow::test::pumpMessagesUntil;
using tessik::widgets::BipolarBar;

// Far above what a busy machine under a sanitizer takes for one gesture to be handled.
constexpr int deadline = 10000;

class ReadoutPress : public quarlow::test::EditorUnderInput
{
protected:
    // Row 03 routes the filter envelope to the drive at no depth, and the Matrix page shows it.
    void routeFilterEnvelopeToDrive()
    {
        using namespace quarlow::ui::matrix;
        setPlain (slotSourceId (3), 8.0f); // the filter envelope
        setPlain (targetDestId (3, 1), (float) quarlow::dsp::destinationIndexForParameterId ("drive"));
        setPlain (targetDepthId (3, 1), 0.0f);
        editor->showPage (quarlow::ui::pageMatrix);
        restPointer();
        ASSERT_TRUE (pumpMessagesUntil ([this] { return rowThree() != nullptr && readoutOf (*rowThree()) != juce::Point<int>(); }, deadline))
            << "row 03 never showed its depth readout";
    }

    quarlow::ui::widgets::RoutingRow* rowThree()
    {
        for (auto* row : quarlow::test::findAll<quarlow::ui::widgets::RoutingRow> (*editor))
            if (row->getSlot() == 3 && row->isShowing())
                return row;
        return nullptr;
    }

    // The middle of the bar's readout, in the bar's coordinates; the origin while none is painted.
    static juce::Point<int> readoutOf (quarlow::ui::widgets::RoutingRow& row)
    {
        auto& bar = row.getDepthBar();
        return bar.isShowing() ? bar.getReadoutArea().getCentre() : juce::Point<int>();
    }

    float depth() { return plain (quarlow::ui::matrix::targetDepthId (3, 1)); }

    // Long enough after a click that the next double-click is not counted as its second and third.
    static void letClicksPass() { pumpMessagesFor (2 * juce::MouseEvent::getDoubleClickTimeout() + 50); }

    // A click is handled once its press gave the control the focus and its release let go.
    static bool clickHandled (juce::Component& control)
    {
        return control.hasKeyboardFocus (true) && ! juce::Desktop::getInstance().getMainMouseSource().isDragging()
            && ! juce::ModifierKeys::currentModifiers.isAnyMouseButtonDown();
    }
};

// The reported case: +25% typed into row 03's depth, then a double-click on "+25%" opens typing
// over +25 and Escape leaves +25%; a single click on the readout changes nothing.
TEST_F (ReadoutPress, ARouteDepthReadoutTakesTypingAndAClickMovesNothing)
{
    routeFilterEnvelopeToDrive();
    auto* row = rowThree();
    ASSERT_NE (row, nullptr);
    auto& bar = row->getDepthBar();

    input.doubleClick (DisplayServerInput::onScreen (bar, readoutOf (*row)));
    ASSERT_TRUE (pumpMessagesUntil ([&] { return bar.getInlineEditor() != nullptr; }, deadline)) << "no typing opened";
    EXPECT_FLOAT_EQ (depth(), 0.0f) << "the double-click itself moved the depth";
    input.type ("25");
    input.key (juce::KeyPress::returnKey);
    EXPECT_TRUE (pumpMessagesUntil ([&] { return bar.getInlineEditor() == nullptr && std::abs (depth() - 0.25f) < 1.0e-4f; }, deadline))
        << "depth " << depth();
    EXPECT_EQ (BipolarBar::readoutText (bar.getValue()), "+25%");

    letClicksPass();
    input.doubleClick (DisplayServerInput::onScreen (bar, readoutOf (*row)));
    ASSERT_TRUE (pumpMessagesUntil ([&] { return bar.getInlineEditor() != nullptr; }, deadline)) << "no typing opened";
    EXPECT_EQ (bar.getInlineEditor()->getText(), "+25") << "typing opens over the depth before the press";
    input.key (juce::KeyPress::escapeKey);
    EXPECT_TRUE (pumpMessagesUntil ([&] { return bar.getInlineEditor() == nullptr; }, deadline)) << "Escape left the typing open";
    EXPECT_NEAR (depth(), 0.25f, 1.0e-4f);

    letClicksPass();
    input.click (DisplayServerInput::onScreen (bar, readoutOf (*row)));
    ASSERT_TRUE (pumpMessagesUntil ([&] { return clickHandled (bar); }, deadline));
    EXPECT_NEAR (depth(), 0.25f, 1.0e-4f);
    EXPECT_EQ (bar.getInlineEditor(), nullptr) << "a single click opens no typing";
}

// The drive knob that the route modulates has the depth in its menu; a click on the depth's text
// there closes the menu with the depth as it was.
TEST_F (ReadoutPress, TheDepthTextOfAKnobsModulationMenuMovesNothing)
{
    routeFilterEnvelopeToDrive();
    setPlain (quarlow::ui::matrix::targetDepthId (3, 1), 0.25f);
    editor->showPage (quarlow::ui::pageSound);
    tessik::widgets::Knob* drive = nullptr;
    ASSERT_TRUE (pumpMessagesUntil ([&] { return (drive = showingKnobFor ("drive")) != nullptr; }, deadline)) << "no drive knob";

    input.click (DisplayServerInput::centreOf (*drive), 3);
    tessik::widgets::DepthSliderItem* item = nullptr;
    ASSERT_TRUE (pumpMessagesUntil (
        [&]
        {
            for (int i = 0; i < juce::Desktop::getInstance().getNumComponents() && item == nullptr; ++i)
                if (auto* window = juce::Desktop::getInstance().getComponent (i))
                    for (auto* found : quarlow::test::findAll<tessik::widgets::DepthSliderItem> (*window))
                        if (found->isShowing())
                            item = found;
            return item != nullptr;
        },
        deadline))
        << "the knob's menu showed no depth";
    EXPECT_FLOAT_EQ (item->getDepth(), 0.25f);

    input.click (DisplayServerInput::onScreen (*item, item->getReadoutArea().getCentre()));
    EXPECT_TRUE (pumpMessagesUntil ([] { return ! anyMenuOpen(); }, deadline)) << "the click left the menu open";
    EXPECT_NEAR (depth(), 0.25f, 1.0e-4f);
}

// The Pattern page's MOD and VEL faders show their value above the track, where a press would
// mean the top; a click on that text leaves them where they were.
TEST_F (ReadoutPress, TheValueTextOfAFaderMovesNothing)
{
    editor->showPage (quarlow::ui::pagePattern);
    quarlow::ui::widgets::PlayOverlay* page = nullptr;
    ASSERT_TRUE (pumpMessagesUntil (
        [&]
        {
            for (auto* found : quarlow::test::findAll<quarlow::ui::widgets::PlayOverlay> (*editor))
                if (found->isShowing())
                    page = found;
            return page != nullptr;
        },
        deadline));

    for (auto* fader : { &page->getModSlider(), &page->getVelocitySlider() })
    {
        SCOPED_TRACE (fader->getLabel());
        ASSERT_FALSE (fader->getValueTextArea().isEmpty());
        const float before = fader->getValue();
        ASSERT_LT (before, 0.9f) << "a fader at the top would hide the fault";
        letClicksPass();
        input.click (DisplayServerInput::onScreen (*fader, fader->getValueTextArea().getCentre()));
        ASSERT_TRUE (pumpMessagesUntil ([&] { return clickHandled (*fader); }, deadline));
        EXPECT_FLOAT_EQ (fader->getValue(), before);
    }
}
} // namespace
