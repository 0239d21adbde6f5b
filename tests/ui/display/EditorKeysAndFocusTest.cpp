// The editor as a window on the desktop: its keys arrive through the system's key dispatch and
// the overlays move the keyboard focus. Skipped without $DISPLAY.
#include "support/UndoHistory.h"
#include "ui/ComponentSearch.h"
#include "ui/FocusedWindow.h"
#include "ui/ScopedEnvironment.h"
#include "ui/TempHome.h"
#include "ui/UiTestSupport.h"
#include "processor/QuarlowAudioProcessor.h"
#include "ui/Editor.h"
#include "ui/views/WorkspaceHost.h"
#include "ui/widgets/SettingsPanel.h"
#include "tessik/widgets/ConfirmDialog.h"
#include "tessik/widgets/NamePromptDialog.h"

#include <cmath>
#include <cstdlib>
#include <functional>

namespace
{
using quarlow::test::pumpMessagesUntil;
using quarlow::ui::Editor;

class EditorWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (! quarlow::test::hasDisplay())
            GTEST_SKIP() << "needs a display ($DISPLAY is not set)";
        openEditor();
    }

    void TearDown() override
    {
        editor.reset();
        window.removeFromDesktop();
        quarlow::test::catchUp();
    }

    // The editor inside a host window, as plug-in hosts and the standalone shell hold it (the
    // virtual display's window manager would otherwise fill the screen with the editor itself).
    void openEditor()
    {
        editor.reset();
        editor = std::make_unique<Editor> (processor);
        window.addAndMakeVisible (*editor);
        ASSERT_TRUE (quarlow::test::showFocusedWindow (window, 1600, 1000))
            << "the editor window never got the keyboard focus (no window manager?)";
        editor->getWorkspace()->focusCurrentPage();
    }

    // A key as the window receives it: to the focused component, bubbling up to the editor.
    bool press (const juce::KeyPress& key)
    {
        const bool handled = window.getPeer()->handleKeyPress (key);
        quarlow::test::catchUp();
        return handled;
    }

    static juce::KeyPress ctrl (int code, int modifiers = 0)
    {
        return juce::KeyPress (code, juce::ModifierKeys (juce::ModifierKeys::ctrlModifier | modifiers), (juce::juce_wchar) code);
    }

    quarlow::test::ScopedSettingsFolder folder;
    QuarlowAudioProcessor processor;
    juce::Component window;
    std::unique_ptr<Editor> editor;
};

TEST_F (EditorWindowTest, ZoomKeysStepThroughTheScalesAndStoreEachAtOnce)
{
    struct Case
    {
        float from;
        int key;
        float to;
    };
    const Case cases[] = { { 1.1f, '+', 1.25f }, { 1.1f, '=', 1.25f }, { 1.5f, '+', 1.5f },  { 0.8f, '-', 0.75f },
                           { 0.75f, '-', 0.75f }, { 1.25f, '_', 1.0f }, { 1.25f, '0', 1.0f }, { 0.75f, '0', 1.0f } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.from) + " " + juce::String::charToString ((juce::juce_wchar) c.key));
        editor->setDisplayScale (c.from);
        ASSERT_TRUE (folder.getFile().deleteFile());
        EXPECT_TRUE (press (ctrl (c.key)));
        EXPECT_FLOAT_EQ (editor->getDisplayScale(), c.to);
        EXPECT_EQ (editor->getWidth(), quarlow::ui::display::sizeForScale (c.to).x);
        if (! juce::approximatelyEqual (c.from, c.to))
        {
            EXPECT_FLOAT_EQ (folder.read ("displayScale").getFloatValue(), c.to);
        }
    }
    // Without the command modifier the same keys are not the editor's.
    EXPECT_FALSE (press (juce::KeyPress ('+', {}, '+')));
}

TEST_F (EditorWindowTest, CommandShiftGTogglesTheGridFromEitherStart)
{
    for (auto [value, initially] : { std::pair { " Yes ", true }, std::pair { "2", false } })
    {
        SCOPED_TRACE (value);
        quarlow::test::ScopedEnvironment grid ("QUARLOW_DEBUG_GRID", value);
        openEditor();
        EXPECT_EQ (editor->isDebugGridVisible(), initially);
        EXPECT_TRUE (press (ctrl ('G', juce::ModifierKeys::shiftModifier)));
        EXPECT_EQ (editor->isDebugGridVisible(), ! initially);
        EXPECT_TRUE (press (ctrl ('g', juce::ModifierKeys::shiftModifier)));
        EXPECT_EQ (editor->isDebugGridVisible(), initially);
    }
}

TEST_F (EditorWindowTest, EscapeClosesTheOverlayThenReturnsToTheSoundPageThenLeavesRoutingMode)
{
    const juce::KeyPress escape (juce::KeyPress::escapeKey);
    editor->showPage (quarlow::ui::pageMatrix);
    editor->showOverlay (Editor::overlaySettings);

    EXPECT_TRUE (press (escape));
    EXPECT_EQ (editor->getOverlay(), Editor::overlayNone);
    EXPECT_EQ (editor->getActivePage(), quarlow::ui::pageMatrix);

    editor->getControlRegistry().setRoutingSource (5);
    EXPECT_TRUE (press (escape));
    EXPECT_EQ (editor->getActivePage(), quarlow::ui::pageSound);
    EXPECT_EQ (editor->getControlRegistry().getRoutingSource(), 0);
    EXPECT_EQ (processor.activeView, 0);

    EXPECT_FALSE (press (escape));
    editor->getControlRegistry().setRoutingSource (5);
    EXPECT_TRUE (press (escape));
    EXPECT_EQ (editor->getControlRegistry().getRoutingSource(), 0);
}

TEST_F (EditorWindowTest, ClosingTheOverlaysReturnsFocusToWhatHadItBeforeTheFirstOne)
{
    auto* page = editor->getWorkspace()->getPage (quarlow::ui::pageSound);
    juce::TextButton control ("control");
    control.setWantsKeyboardFocus (true);
    control.setBounds (10, 10, 80, 24);
    page->addAndMakeVisible (control);

    control.grabKeyboardFocus();
    ASSERT_TRUE (control.hasKeyboardFocus (false));

    editor->showOverlay (Editor::overlayHelp);
    EXPECT_TRUE (editor->getOverlayComponent (Editor::overlayHelp)->hasKeyboardFocus (true));
    editor->showOverlay (Editor::overlaySettings);
    EXPECT_TRUE (editor->getOverlayComponent (Editor::overlaySettings)->hasKeyboardFocus (true));
    EXPECT_FALSE (editor->getOverlayComponent (Editor::overlayHelp)->isVisible());
    editor->closeSidePanel();
    EXPECT_TRUE (control.hasKeyboardFocus (false));

    // The control gone from view: the focus goes to the page (a page of controls passes it to
    // its first one).
    editor->showOverlay (Editor::overlayHelp);
    control.setVisible (false);
    editor->closeSidePanel();
    EXPECT_TRUE (page->hasKeyboardFocus (true));

    // Showing the page already shown takes no focus from where it is.
    control.setVisible (true);
    control.grabKeyboardFocus();
    editor->showPage (quarlow::ui::pageSound);
    EXPECT_TRUE (control.hasKeyboardFocus (false));
    page->removeChildComponent (&control);
}

// A text field with nothing of its own to undo passes the undo keys on; typed there they must not
// change the sound behind it, where the musician cannot see it (the name prompt would then save
// the sound without its last edit).
TEST_F (EditorWindowTest, UndoKeysTypedInATextFieldOrUnderADialogLeaveTheSoundAlone)
{
    quarlow::test::TempHome home;
    auto* cutoff = processor.apvts.getParameter ("filterCutoff");
    const auto cutoffHz = [cutoff] { return cutoff->convertFrom0to1 (cutoff->getValue()); };
    const float before = cutoffHz();
    quarlow::test::gesture (processor, "filterCutoff", { 500.0f });
    quarlow::test::recordEdits (processor);
    ASSERT_NEAR (cutoffHz(), 500.0f, 0.5f);
    ASSERT_GT (std::abs (before - 500.0f), 1.0f);

    // The keys as the system sends them with Ctrl held: a control character, the key's letter.
    const juce::KeyPress undoKey ('z', juce::ModifierKeys::ctrlModifier, 0x1a);
    const juce::KeyPress redoKeys[] = { { 'y', juce::ModifierKeys::ctrlModifier, 0x19 },
                                        { 'Z', juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::shiftModifier, 0x1a } };
    const auto focusedField = [] { return dynamic_cast<juce::TextEditor*> (juce::Component::getCurrentlyFocusedComponent()); };

    struct Field
    {
        const char* name;
        std::function<void()> open, close;
    };
    const Field fields[] = {
        { "browser search",
          [this]
          {
              editor->showOverlay (Editor::overlayBrowser);
              auto fieldsThere = quarlow::test::findAll<juce::TextEditor> (*editor->getOverlayComponent (Editor::overlayBrowser));
              ASSERT_FALSE (fieldsThere.empty());
              fieldsThere.front()->grabKeyboardFocus();
          },
          [this] { editor->closeSidePanel(); } },
        { "preset name prompt", [this] { editor->saveCurrentPreset (true); },
          [this]
          {
              press (juce::KeyPress (juce::KeyPress::escapeKey));
              pumpMessagesUntil ([] { return tessik::widgets::NamePromptDialog::numOpen() == 0; });
          } },
    };
    for (const auto& field : fields)
    {
        SCOPED_TRACE (field.name);
        field.open();
        ASSERT_NE (focusedField(), nullptr);

        press (undoKey);
        EXPECT_NEAR (cutoffHz(), 500.0f, 0.5f);

        ASSERT_TRUE (processor.undoManager.undo());
        for (const auto& redo : redoKeys)
        {
            press (redo);
            EXPECT_NEAR (cutoffHz(), before, 0.5f);
        }
        ASSERT_TRUE (processor.undoManager.redo());
        ASSERT_NE (focusedField(), nullptr);
        field.close();
        ASSERT_EQ (focusedField(), nullptr);
    }

    // A dialog asking about the sound holds the keys too, with the focus on its button.
    {
        tessik::widgets::ConfirmDialog::Config config;
        config.title = "Load init preset?";
        config.confirmLabel = "Load Init";
        tessik::widgets::ConfirmDialog::show (*editor, std::move (config), [] {});
        ASSERT_TRUE (pumpMessagesUntil (
            [] { return dynamic_cast<juce::Button*> (juce::Component::getCurrentlyFocusedComponent()) != nullptr; }))
            << "the dialog's button never took the focus";
        ASSERT_EQ (tessik::widgets::ConfirmDialog::numOpen(), 1);
        EXPECT_TRUE (press (undoKey));
        EXPECT_NEAR (cutoffHz(), 500.0f, 0.5f);
        press (juce::KeyPress (juce::KeyPress::escapeKey));
        pumpMessagesUntil ([] { return tessik::widgets::ConfirmDialog::numOpen() == 0; });
        ASSERT_EQ (tessik::widgets::ConfirmDialog::numOpen(), 0);
    }

    // Anywhere else the key undoes the edit.
    editor->getWorkspace()->focusCurrentPage();
    EXPECT_TRUE (press (undoKey));
    EXPECT_NEAR (cutoffHz(), before, 0.5f);
}
} // namespace

// Tab and Shift+Tab from an open side overlay go round what the musician can see: a control hidden
// under the panel would take the focus unseen, and the arrow keys would then change the sound
// behind it. Under the browser, which covers the whole page, no page control takes it.
TEST_F (EditorWindowTest, TabFromAnOverlayNeverFocusesAControlItCovers)
{
    for (const auto kind : { Editor::overlaySettings, Editor::overlayHelp, Editor::overlayBrowser })
    {
        SCOPED_TRACE (static_cast<int> (kind));
        editor->showOverlay (kind);
        const auto* panel = editor->getOverlayComponent (kind);
        ASSERT_TRUE (panel->isShowing());
        auto& content = editor->getContent();
        auto* workspace = editor->getWorkspace();

        for (const bool backwards : { false, true })
        {
            editor->getOverlayComponent (kind)->grabKeyboardFocus();
            const auto* start = juce::Component::getCurrentlyFocusedComponent();
            bool reachedUncoveredPageControl = false;
            for (int i = 0; i < 400; ++i)
            {
                press (juce::KeyPress (juce::KeyPress::tabKey, backwards ? juce::ModifierKeys::shiftModifier : 0, 0));
                auto* focused = juce::Component::getCurrentlyFocusedComponent();
                ASSERT_NE (focused, nullptr);
                if (focused == start)
                    break; // round once
                if (! workspace->isParentOf (focused))
                    continue;
                const auto area = content.getLocalArea (focused, focused->getLocalBounds());
                EXPECT_FALSE (area.intersects (panel->getBounds()))
                    << "Tab reached " << focused->getTitle() << " under the overlay at " << area.toString();
                reachedUncoveredPageControl = true;
                if (area.intersects (panel->getBounds()))
                    break;
            }
            // Beside the side panels the page stays reachable; the browser leaves none of it.
            EXPECT_EQ (reachedUncoveredPageControl, kind != Editor::overlayBrowser);
        }
        editor->closeSidePanel();
    }
}

// The settings body is taller than its panel: a control that Tab reaches below (or, going back,
// above) the part in view is scrolled into view, or its focus ring is out of sight and Space
// operates a button the musician cannot see.
TEST_F (EditorWindowTest, TabScrollsTheSettingsToTheFocusedControl)
{
    editor->showOverlay (Editor::overlaySettings);
    auto& panel = editor->getSettingsPanel();
    auto& body = panel.getBody();
    auto& viewport = panel.getViewport();
    ASSERT_LT (viewport.getViewHeight(), body.getHeight()) << "the body fits: nothing to scroll";

    for (const bool backwards : { false, true })
    {
        SCOPED_TRACE (backwards ? "Shift+Tab" : "Tab");
        panel.grabKeyboardFocus();
        const auto* start = juce::Component::getCurrentlyFocusedComponent();
        int reached = 0;
        for (int i = 0; i < 300; ++i)
        {
            press (juce::KeyPress (juce::KeyPress::tabKey, backwards ? juce::ModifierKeys::shiftModifier : 0, 0));
            auto* focused = juce::Component::getCurrentlyFocusedComponent();
            ASSERT_NE (focused, nullptr);
            if (focused == start)
                break;
            if (! body.isParentOf (focused))
                continue;
            ++reached;
            const auto area = body.getLocalArea (focused, focused->getLocalBounds());
            EXPECT_TRUE (viewport.getViewArea().contains (area))
                << focused->getTitle() << " at " << area.toString() << " out of the view " << viewport.getViewArea().toString();
        }
        EXPECT_GE (reached, 10);
    }
}

namespace
{
// A click as the window receives it from the system: the pointer moves there, presses, lets go.
void clickThroughWindow (juce::Component& window, juce::Component& target)
{
    auto* peer = window.getPeer();
    const auto at = window.getLocalPoint (&target, target.getLocalBounds().getCentre()).toFloat();
    static juce::int64 time = 1000;
    for (const auto mods : { juce::ModifierKeys(), juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier), juce::ModifierKeys() })
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, at, mods, juce::MouseInputSource::defaultPressure,
                                juce::MouseInputSource::defaultOrientation, time += 40);
    quarlow::test::catchUp();
}

std::vector<int> patternNotes (const QuarlowAudioProcessor& processor)
{
    std::vector<int> notes;
    for (int i = 0; i < 128; ++i)
        notes.push_back (processor.getPatternStepNote (i));
    return notes;
}
} // namespace

// The musician's own steps: RANDOM over a written pattern, then CLEAR, each taken back by Ctrl+Z
// before the older change of Perform's playback mode, and brought back by Ctrl+Y.
TEST_F (EditorWindowTest, CtrlZTakesBackRandomAndClearBeforeAnOlderEdit)
{
    for (int step = 0; step < 16; step += 2)
        processor.setPatternStep (step, 43, false, false, 0.8f);
    processor.undoManager.clearUndoHistory();
    const float mode = processor.apvts.getRawParameterValue ("performMode")->load();
    quarlow::test::gesture (processor, "performMode", { 2.0f });
    editor->showPage (quarlow::ui::pagePattern);
    auto* page = editor->getWorkspace()->getPage (quarlow::ui::pagePattern);
    const auto written = patternNotes (processor);

    clickThroughWindow (window, *quarlow::test::findButton (*page, "RANDOM"));
    const auto randomised = patternNotes (processor);
    ASSERT_NE (randomised, written);
    press (ctrl ('z'));
    EXPECT_EQ (patternNotes (processor), written);
    EXPECT_EQ (processor.apvts.getRawParameterValue ("performMode")->load(), 2.0f);
    press (ctrl ('y'));
    EXPECT_EQ (patternNotes (processor), randomised);

    clickThroughWindow (window, *quarlow::test::findButton (*page, "CLEAR"));
    ASSERT_TRUE (pumpMessagesUntil ([] { return tessik::widgets::ConfirmDialog::numOpen() == 1; }));
    clickThroughWindow (window, *quarlow::test::findButton (window, "Clear"));
    ASSERT_TRUE (pumpMessagesUntil ([this] { return processor.getPatternStepNote (0) < 0 && tessik::widgets::ConfirmDialog::numOpen() == 0; }));
    press (ctrl ('z'));
    EXPECT_EQ (patternNotes (processor), randomised);
    press (ctrl ('z'));
    EXPECT_EQ (patternNotes (processor), written);
    press (ctrl ('z'));
    EXPECT_EQ (processor.apvts.getRawParameterValue ("performMode")->load(), mode);
    EXPECT_EQ (patternNotes (processor), written);
}
