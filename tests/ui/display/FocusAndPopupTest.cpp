// Behaviour that needs a real window with keyboard focus and popup menus: run under a display with
// a window manager (xvfb-run and a small window manager on Linux). Without $DISPLAY every test here
// is skipped.
#include "ui/ValueControlTestSupport.h"
#include "ui/ComponentSearch.h"
#include "ui/FocusedWindow.h"
#include "ui/MouseSimulation.h"
#include "ui/UiTestSupport.h"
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
using quarlow::test::findButton;
using quarlow::test::pumpMessagesUntil;

using quarlow::test::hasDisplay;

// A focused top-level window on the desktop.
class TestWindow : public juce::Component
{
public:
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

    bool waitUntilFocused() { return quarlow::test::showFocusedWindow (*this, getWidth(), getHeight()); }

    // A key as the window receives it from the system: to the focused component, bubbling up, and
    // Tab moving the focus when nobody takes it.
    void press (const juce::KeyPress& key)
    {
        getPeer()->handleKeyPress (key);
        pumpMessagesUntil ([] { return false; }, 20);
    }
};

class DisplayTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (! hasDisplay())
            GTEST_SKIP() << "needs a display ($DISPLAY is not set)";
        window = std::make_unique<TestWindow>();
        ASSERT_TRUE (window->waitUntilFocused()) << "the window never got the keyboard focus (no window manager?)";
    }

    void TearDown() override
    {
        if (window != nullptr)
            for (auto* panel : quarlow::test::findAll<FloatingPanel> (*window))
                panel->dismiss();
        window.reset();
        pumpMessagesUntil ([] { return false; }, 20);
    }

    std::unique_ptr<TestWindow> window;
};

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
    juce::OwnedArray<juce::Component> owned;
    auto* outside = addButton (*window, "Outside", { 10, 10, 80, 30 });
    owned.add (outside);
    outside->grabKeyboardFocus();
    ASSERT_TRUE (outside->hasKeyboardFocus (false));

    juce::Component content;
    juce::TextButton* inside[3];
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
    for (int i = 0; i < 7; ++i)
    {
        window->press (juce::KeyPress (juce::KeyPress::tabKey));
        auto* focused = juce::Component::getCurrentlyFocusedComponent();
        ASSERT_TRUE (focused == &panel || panel.isParentOf (focused)) << "Tab " << i << " left the panel";
        visited.addIfNotAlreadyThere (focused);
    }
    for (auto* button : inside)
        EXPECT_TRUE (visited.contains (button));

    inside[0]->grabKeyboardFocus();
    window->press (juce::KeyPress (juce::KeyPress::tabKey, juce::ModifierKeys::shiftModifier, 0));
    EXPECT_TRUE (inside[2]->hasKeyboardFocus (false));

    // Escape reaches the panel through the focused button, which does not use it.
    window->press (juce::KeyPress (juce::KeyPress::escapeKey));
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
    auto* cancel = findButton (*window, "Cancel");
    ASSERT_NE (cancel, nullptr);
    EXPECT_TRUE (cancel->hasKeyboardFocus (false));

    window->press (juce::KeyPress (juce::KeyPress::returnKey));
    ASSERT_TRUE (pumpMessagesUntil ([&] { return ConfirmDialog::numOpen() == 0; }));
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
    EXPECT_EQ (field->getHighlightedRegion().getLength(), field->getText().length());

    // Typing replaces the selection; Return accepts through the field.
    window->press (juce::KeyPress ('X', 0, 'X'));
    window->press (juce::KeyPress (juce::KeyPress::returnKey));
    ASSERT_TRUE (pumpMessagesUntil ([&] { return NamePromptDialog::numOpen() == 0; }));
    EXPECT_EQ (events, juce::StringArray ({ "X" }));

    // A click outside the popup rectangle cancels.
    events.clear();
    NamePromptDialog::show (*window, config, [&] (juce::String name) { events.add (name); }, [&] { events.add ("cancel"); });
    auto panels = quarlow::test::findAll<FloatingPanel> (*window);
    ASSERT_FALSE (panels.empty());
    panels.back()->mouseDown (quarlow::test::mouseEventAt (*panels.back(), { 3.0f, 3.0f }));
    EXPECT_EQ (events, juce::StringArray ({ "cancel" }));
}

TEST_F (DisplayTest, DropdownPopupOpensInsideTheWindowAndIgnoresResultsAfterItsBoxIsGone)
{
    auto empty = std::make_unique<ChoiceDropdown> ("Nothing");
    window->addAndMakeVisible (*empty);
    empty->setBounds (20, 20, 160, 32);
    // The menu opens at once; asked before any message runs, because a loaded machine can let
    // the menu's own timer see a focus change and close it.
    empty->getComboBox().showPopup();
    EXPECT_TRUE (juce::PopupMenu::dismissAllActiveMenus());
    pumpMessagesUntil ([] { return false; }, 50);
    EXPECT_EQ (empty->getSelectedId(), 0);

    quarlow::test::TreeHolder holder;
    auto dropdown = std::make_unique<ChoiceDropdown> (holder.tree, "mode", "Mode");
    window->addAndMakeVisible (*dropdown);
    dropdown->setBounds (20, 80, 160, 32);
    dropdown->getComboBox().showPopup();
    pumpMessagesUntil ([] { return false; }, 50);
    dropdown.reset();
    juce::PopupMenu::dismissAllActiveMenus();
    pumpMessagesUntil ([] { return false; }, 50);

    // A disabled box opens nothing.
    empty->setEnabled (false);
    empty->getComboBox().showPopup();
    pumpMessagesUntil ([] { return false; }, 50);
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

    quarlow::test::MouseDriver (navigator).click (navigator.nameArea().getCentre().toFloat());
    auto* editor = navigator.getNameEditor();
    ASSERT_NE (editor, nullptr);
    ASSERT_TRUE (pumpMessagesUntil ([&] { return editor->hasKeyboardFocus (false); }));
    editor->setText ("Growl", false);
    window->grabKeyboardFocus();
    ASSERT_TRUE (pumpMessagesUntil ([&] { return navigator.getNameEditor() == nullptr; }));
    EXPECT_EQ (renamed, juce::StringArray ({ "Growl" }));
    EXPECT_EQ (navigator.getPresetName(), "Growl");
}

TEST_F (DisplayTest, KeyboardAndControlsTakeTheFocusWhenPressed)
{
    PianoKeyboard keyboard;
    window->addAndMakeVisible (keyboard);
    keyboard.setTopLeftPosition (0, 200);
    quarlow::test::MouseDriver mouse (keyboard);
    mouse.down ({ 10.0f, 80.0f });
    EXPECT_TRUE (keyboard.hasKeyboardFocus (false));
    mouse.up ({ 10.0f, 80.0f });
}
} // namespace
