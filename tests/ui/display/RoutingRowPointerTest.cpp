// The routing row's hover and focus relays, driven through a real window's peer so that mouse
// listeners and the desktop's focus notifications run as they do for a user. Skipped without $DISPLAY.
#include "ui/MatrixTestSupport.h"
#include "ui/ParameterAccess.h"
#include "ui/UiTestSupport.h"
#include "ui/widgets/RoutingRow.h"

#include <cstdlib>

namespace
{
using quarlow::test::pumpMessagesUntil;

class RoutingRow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (! quarlow::test::hasDisplay())
            GTEST_SKIP() << "needs a display ($DISPLAY is not set)";
        quarlow::test::setPlain (m.processor, "mod1Source", 5.0f);
        quarlow::test::setPlain (m.processor, "mod1Target1Dest", (float) m.cutoff);
        quarlow::test::setPlain (m.processor, "mod1Target1Depth", 0.4f);
        row = std::make_unique<quarlow::ui::widgets::RoutingRow> (m.processor.apvts, 1);
        window.setSize (1400, 200);
        window.addAndMakeVisible (*row);
        row->setBounds (20, 40, 1336, 56);
        window.addToDesktop (juce::ComponentPeer::windowAppearsOnTaskbar);
        window.setVisible (true);
        window.toFront (true);
        ASSERT_TRUE (pumpMessagesUntil ([this] { return window.getPeer() != nullptr && window.isShowing(); }));
    }

    void TearDown() override
    {
        row.reset();
        window.removeFromDesktop();
        quarlow::test::catchUp();
    }

    void mouse (juce::Point<int> inWindow, juce::ModifierKeys mods = {})
    {
        window.getPeer()->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, inWindow.toFloat(), mods,
                                            juce::MouseInputSource::defaultPressure, 0.0f, juce::Time::currentTimeMillis());
    }

    quarlow::test::ClearedMatrix m;
    juce::Component window;
    std::unique_ptr<quarlow::ui::widgets::RoutingRow> row;
};

TEST_F (RoutingRow, HoverReportsTheDestinationOnEveryMoveAndSurvivesChildren)
{
    std::vector<int> reported;
    row->onDestinationHover = [&] (int d) { reported.push_back (d); };
    const auto origin = row->getPosition();
    const auto dropdownCentre = origin + row->getDestinationDropdown().getBounds().getCentre();

    mouse (origin + juce::Point<int> (30, 28)); // the slot column
    EXPECT_TRUE (row->isHovered());
    mouse (dropdownCentre);
    mouse (dropdownCentre.translated (5, 0));
    EXPECT_TRUE (row->isHovered());
    ASSERT_GE (reported.size(), 3u);
    for (int d : reported)
        EXPECT_EQ (d, m.cutoff);

    mouse ({ 5, 5 }); // off the row
    EXPECT_FALSE (row->isHovered());
}

TEST_F (RoutingRow, ClickAndFocusActivateTheRow)
{
    int activated = 0;
    row->onActivated = [&] { ++activated; };
    const auto at = row->getPosition() + juce::Point<int> (30, 28);
    mouse (at);
    mouse (at, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier));
    mouse (at);
    EXPECT_GE (activated, 1); // the click, and the focus it may hand to the row's first control

    activated = 0;
    row->getDestinationDropdown().getComboBox().grabKeyboardFocus();
    pumpMessagesUntil ([&] { return activated > 0; });
    EXPECT_GE (activated, 1);
}

TEST_F (RoutingRow, SourceMenuSetsTheSourceChosenFromIt)
{
    // Opened as the chip opens it: the current source (LFO 1) is highlighted, Down moves to the
    // next one and Return chooses it.
    row->showSourceMenu();
    auto* menu = juce::Component::getCurrentlyModalComponent();
    ASSERT_NE (menu, nullptr);
    menu->keyPressed (juce::KeyPress (juce::KeyPress::downKey));
    menu->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    const auto sourceIndex = [this] { return quarlow::ui::choiceIndex (m.processor.apvts, "mod1Source"); };
    pumpMessagesUntil ([&] { return sourceIndex() != 5; });
    EXPECT_EQ (sourceIndex(), 6);
    juce::PopupMenu::dismissAllActiveMenus();
    quarlow::test::catchUp();
}
} // namespace
