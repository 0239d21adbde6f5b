// Behaviour that needs a real window with keyboard focus and popup menus: run under a display with
// a window manager (xvfb-run and a small window manager on Linux). Clicks and keys come from the
// display server, as a person's do. Without $DISPLAY or the server's test extension every test
// here is skipped.
#include "ui/ValueControlTestSupport.h"
#include "ui/ComponentSearch.h"
#include "ui/FocusedWindow.h"
#include "ui/UiTestSupport.h"
#include "ui/display/DisplayServerInput.h"
#include "tessik/widgets/ChoiceDropdown.h"
#include "tessik/widgets/ConfirmDialog.h"
#include "tessik/widgets/FloatingPanel.h"
#include "tessik/widgets/NamePromptDialog.h"
#include "tessik/widgets/PianoKeyboard.h"
#include "tessik/widgets/PresetNavigator.h"

#include <cstdlib>

namespace
{
using namespace tessik::widgets;
using quarlow::test::DisplayServerInput;
using quarlow::test::findButton;
using quarlow::test::pumpMessagesUntil;

using quarlow::test::hasDisplay;

// A focused top-level window on the desktop.
class TestWindow : public juce::Component
{
public:
    // The window needs its own wish for keyboard focus: a click on its bare background takes the
    // focus from a child only because the window itself can hold it.
    TestWindow()
    {
        setSize (900, 700);
        setOpaque (true);
        setWantsKeyboardFocus (true);
        addToDesktop (juce::ComponentPeer::windowAppearsOnTaskbar);
        setVisible (true);
        toFront (true);
    }

    ~TestWindow() override { removeFromDesktop(); }

    void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::black); }

    // Passes the window's present size on, so waiting for the focus does not change the layout the
    // tests click in.
    bool waitUntilFocused() { return quarlow::test::showFocusedWindow (*this, getWidth(), getHeight()); }
};

// Each test gets a new focused window from SetUp. A skip or a failed ASSERT in SetUp keeps the
// test body from running, so the bodies use window without a null check.
class DisplayTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (! hasDisplay())
            GTEST_SKIP() << "needs a display ($DISPLAY is not set)";
        if (! input.isAvailable())
            GTEST_SKIP() << "the display has no test extension for input";
        // Made here and not as a plain member, because a member would open a native window before
        // the display checks above could skip the test.
        window = std::make_unique<TestWindow>();
        ASSERT_TRUE (window->waitUntilFocused()) << "the window never got the keyboard focus (no window manager?)";
    }

    void TearDown() override
    {
        // TearDown runs after a skipped SetUp too, when there is no window. The test's own locals
        // are already gone here, so a panel still found is one left open, such as a dialog after a
        // failed ASSERT.
        if (window != nullptr)
            for (auto* panel : quarlow::test::findAll<FloatingPanel> (*window))
                panel->dismiss();
        juce::PopupMenu::dismissAllActiveMenus();
        window.reset();
        // Lets messages posted by the closing menus and window run now, so they do not arrive
        // during the next test.
        quarlow::test::catchUp();
    }

    // A popup menu showing inside the window (the dropdowns open theirs there, not on the desktop).
    bool menuShowingIn (juce::Component& root) const
    {
        // Looks for the menu by its accessibility role, since JUCE keeps the class of its menu
        // window private. A component may have no handler, hence the null check.
        for (auto* c : quarlow::test::findAll<juce::Component> (root))
            if (auto* handler = c->getAccessibilityHandler();
                handler != nullptr && handler->getRole() == juce::AccessibilityRole::popupMenu && c->isShowing())
                return true;
        return false;
    }

    DisplayServerInput input;
    std::unique_ptr<TestWindow> window;
};

// The caller owns the button returned: a JUCE parent does not delete its children. The
// FloatingPanel test puts each one in an OwnedArray.
juce::TextButton* addButton (juce::Component& parent, const juce::String& text, juce::Rectangle<int> bounds)
{
    auto* button = new juce::TextButton (text);
    button->setWantsKeyboardFocus (true);
    parent.addAndMakeVisible (button);
    button->setBounds (bounds);
    return button;
}

TEST_F (DisplayTest, FloatingPanelTrapsTheFocusAndGivesItBackWhenDismissed)
{
    // Declared first so that it is destroyed last: the panel goes, then its content, and only then
    // the buttons.
    juce::OwnedArray<juce::Component> owned;
    auto* outside = addButton (*window, "Outside", { 10, 10, 80, 30 });
    owned.add (outside);
    input.click (*outside);
    ASSERT_TRUE (outside->hasKeyboardFocus (false));

    juce::Component content;
    juce::TextButton* inside[3];
    // The buttons start at x = 10, 100 and 190, so the last ends at 270, inside the preferred
    // width of 300.
    for (int i = 0; i < 3; ++i)
        owned.add (inside[i] = addButton (content, "In " + juce::String (i), { 10 + 90 * i, 10, 80, 30 }));

    FloatingPanel panel;
    panel.setPreferredContentSize (300, 120);
    panel.setContent (&content);
    window->addChildComponent (panel);
    int dismissals = 0;
    panel.onDismiss = [&] { ++dismissals; };
    panel.show();
    ASSERT_TRUE (panel.hasKeyboardFocus (true));

    juce::Array<juce::Component*> visited;
    // Seven presses are more than the three buttons need, so the run goes on past the last one,
    // where a focus that is not trapped would get out.
    for (int i = 0; i < 7; ++i)
    {
        input.key (juce::KeyPress::tabKey);
        auto* focused = juce::Component::getCurrentlyFocusedComponent();
        // Losing the focus altogether fails here as well, since isParentOf gives false for a null
        // component.
        ASSERT_TRUE (focused == &panel || panel.isParentOf (focused)) << "Tab " << i << " left the panel";
        visited.addIfNotAlreadyThere (focused);
    }
    for (auto* button : inside)
        EXPECT_TRUE (visited.contains (button));

    // Starts from a known button: Shift+Tab on the first has to wrap backwards to the last, In 2.
    input.click (*inside[0]);
    ASSERT_TRUE (inside[0]->hasKeyboardFocus (false));
    input.key (juce::KeyPress::tabKey, juce::ModifierKeys::shiftModifier);
    EXPECT_TRUE (inside[2]->hasKeyboardFocus (false));

    // Escape reaches the panel through the focused button, which does not use it.
    input.key (juce::KeyPress::escapeKey);
    EXPECT_EQ (dismissals, 1);
    EXPECT_FALSE (panel.isShown());
    EXPECT_TRUE (outside->hasKeyboardFocus (false));
}

TEST_F (DisplayTest, ConfirmationDialogFocusesCancelSoReturnCancels)
{
    juce::StringArray events;
    ConfirmDialog::Config config;
    config.title = "Clear pattern";
    config.confirmLabel = "Clear";
    config.kind = 1;
    ConfirmDialog::show (*window, config, [&] { events.add ("confirm"); }, [&] { events.add ("cancel"); });
    // The config sets only the confirm label, so this button is found by the dialog's default
    // wording.
    auto* cancel = findButton (*window, "Cancel");
    ASSERT_NE (cancel, nullptr);
    EXPECT_TRUE (cancel->hasKeyboardFocus (false));

    input.key (juce::KeyPress::returnKey);
    ASSERT_TRUE (pumpMessagesUntil ([&] { return ConfirmDialog::numOpen() == 0; }));
    // Comparing the whole list also shows that cancel ran once and confirm not at all.
    EXPECT_EQ (events, juce::StringArray ({ "cancel" }));
}

TEST_F (DisplayTest, NamePromptFocusesItsFieldWithTheTextSelected)
{
    juce::StringArray events;
    NamePromptDialog::Config config;
    config.title = "Save preset";
    config.initialText = "Acid Line";
    NamePromptDialog::show (*window, config, [&] (juce::String name) { events.add (name); }, [&] { events.add ("cancel"); });
    auto editors = quarlow::test::findAll<juce::TextEditor> (*window);
    ASSERT_EQ (editors.size(), 1u);
    auto* field = editors.front();
    ASSERT_TRUE (pumpMessagesUntil ([&] { return field->hasKeyboardFocus (false); }));
    // All nine characters of "Acid Line" must be selected; otherwise the "X" typed next would
    // leave part of the old name in the result.
    EXPECT_EQ (field->getHighlightedRegion().getLength(), field->getText().length());

    // Typing replaces the selection; Return accepts through the field.
    input.type ("X");
    input.key (juce::KeyPress::returnKey);
    ASSERT_TRUE (pumpMessagesUntil ([&] { return NamePromptDialog::numOpen() == 0; }));
    EXPECT_EQ (events, juce::StringArray ({ "X" }));

    // A click outside the popup rectangle cancels.
    events.clear();
    NamePromptDialog::show (*window, config, [&] (juce::String name) { events.add (name); }, [&] { events.add ("cancel"); });
    auto panels = quarlow::test::findAll<FloatingPanel> (*window);
    ASSERT_FALSE (panels.empty());
    // The panel reaches beyond its popup rectangle, so a point three pixels in from its corner
    // still lands on the panel.
    input.click (*panels.back(), { 3.0f, 3.0f });
    EXPECT_EQ (events, juce::StringArray ({ "cancel" }));
}

TEST_F (DisplayTest, DropdownPopupOpensInsideTheWindowAndIgnoresResultsAfterItsBoxIsGone)
{
    auto empty = std::make_unique<ChoiceDropdown> ("Nothing");
    window->addAndMakeVisible (*empty);
    empty->setBounds (20, 20, 160, 32);
    input.click (empty->getComboBox());
    EXPECT_TRUE (pumpMessagesUntil ([&] { return menuShowingIn (*window); }));
    input.key (juce::KeyPress::escapeKey);
    EXPECT_TRUE (pumpMessagesUntil ([&] { return ! menuShowingIn (*window); }));
    // A JUCE combo box uses id 0 for no selection, so Escape has chosen nothing.
    EXPECT_EQ (empty->getSelectedId(), 0);

    quarlow::test::TreeHolder holder;
    auto dropdown = std::make_unique<ChoiceDropdown> (holder.tree, "mode", "Mode");
    window->addAndMakeVisible (*dropdown);
    dropdown->setBounds (20, 80, 160, 32);
    input.click (dropdown->getComboBox());
    EXPECT_TRUE (pumpMessagesUntil ([&] { return menuShowingIn (*window); }));
    // The box goes while its menu is open. Dismissing the menu then delivers a result with no box
    // to take it, and catchUp lets that callback run. The check is that the test gets through
    // this.
    dropdown.reset();
    juce::PopupMenu::dismissAllActiveMenus();
    quarlow::test::catchUp();

    // A disabled box opens nothing, clicked or pressed by a screen reader. (A box opens its menu
    // on a posted message: once those have run, the menu would be there.)
    empty->setEnabled (false);
    input.click (empty->getComboBox());
    quarlow::test::catchUp();
    EXPECT_FALSE (menuShowingIn (*window));
    empty->getComboBox().getAccessibilityHandler()->getActions().invoke (juce::AccessibilityActionType::press);
    quarlow::test::catchUp();
    // Returns true if any menu was open, so this also covers one outside the window, which
    // menuShowingIn would not find.
    EXPECT_FALSE (juce::PopupMenu::dismissAllActiveMenus());
}

TEST_F (DisplayTest, PresetRenameCommitsWhenTheFieldLosesFocus)
{
    PresetNavigator navigator;
    window->addAndMakeVisible (navigator);
    navigator.setTopLeftPosition (20, 20);
    navigator.setPresetName ("Init");
    juce::StringArray renamed;
    navigator.onRename = [&] (juce::String name) { renamed.add (name); };

    input.click (navigator, navigator.nameArea().getCentre().toFloat());
    auto* editor = navigator.getNameEditor();
    ASSERT_NE (editor, nullptr);
    // The field must hold the focus before typing, or the keys would go elsewhere and there would
    // be no focus to lose.
    ASSERT_TRUE (pumpMessagesUntil ([&] { return editor->hasKeyboardFocus (false); }));
    input.type ("Growl");
    // A click on the window's empty background takes the focus from the field.
    input.click (*window, { 600.0f, 600.0f });
    // The field disappearing marks the end of the edit, so the results are read only after that.
    ASSERT_TRUE (pumpMessagesUntil ([&] { return navigator.getNameEditor() == nullptr; }));
    // One entry means one commit, and "Growl" alone means the typed text replaced "Init".
    EXPECT_EQ (renamed, juce::StringArray ({ "Growl" }));
    EXPECT_EQ (navigator.getPresetName(), "Growl");
}

TEST_F (DisplayTest, KeyboardAndControlsTakeTheFocusWhenPressed)
{
    PianoKeyboard keyboard;
    window->addAndMakeVisible (keyboard);
    keyboard.setTopLeftPosition (0, 200);
    input.moveTo (keyboard, { 10.0f, 80.0f });
    input.press();
    // Checked while the mouse button is still down, so the press alone must bring the focus.
    // EXPECT rather than ASSERT lets a failure go on to the release, so the button does not stay
    // held for later tests.
    EXPECT_TRUE (pumpMessagesUntil ([&] { return keyboard.hasKeyboardFocus (false); }));
    input.release();
}
} // namespace
