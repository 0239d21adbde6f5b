// The editor's dialogs own the keyboard from the moment they open, however they were opened: a
// name typed into the save prompt is the name saved, and no key, shortcut or click reaches the
// controls behind a dialog. Input comes from the display server, as a person's does. Skipped
// without a display.
#include "dsp/modulation/ModDestinationTable.h"
#include "support/UndoHistory.h"
#include "tessik/widgets/ConfirmDialog.h"
#include "tessik/widgets/FloatingPanel.h"
#include "tessik/widgets/NamePromptDialog.h"
#include "tessik/widgets/PresetNavigator.h"
#include "ui/display/EditorUnderInput.h"
#include "ui/Header.h"
#include "ui/matrix/RouteOperations.h"
#include "ui/WorkflowActions.h"

#include <functional>
#include <set>
#include <vector>

namespace
{
using quarlow::test::pumpMessagesUntil;
namespace ConfirmDialog = tessik::widgets::ConfirmDialog;
namespace NamePromptDialog = tessik::widgets::NamePromptDialog;

int openDialogs() { return ConfirmDialog::numOpen() + NamePromptDialog::numOpen(); }

// What lies behind a dialog and must not change while it is open.
struct Behind
{
    std::vector<float> parameters;
    int page = 0;
    int overlay = 0;
    juce::StringArray undo, redo;

    static Behind of (QuarlowAudioProcessor& processor, quarlow::ui::Editor& editor)
    {
        quarlow::test::recordEdits (processor);
        Behind b;
        for (auto* parameter : processor.getParameters())
            b.parameters.push_back (parameter->getValue());
        b.page = (int) editor.getActivePage();
        b.overlay = (int) editor.getOverlay();
        b.undo = processor.undoManager.getUndoDescriptions();
        b.redo = processor.undoManager.getRedoDescriptions();
        return b;
    }

    bool operator== (const Behind& other) const
    {
        return parameters == other.parameters && page == other.page && overlay == other.overlay && undo == other.undo
               && redo == other.redo;
    }
};

juce::Array<juce::File> userPresetFiles()
{
    return quarlow::ui::WorkflowActions::userPresetFolder().findChildFiles (juce::File::findFiles, false, "*.xml");
}

// A way the musician opens something, by name for the test's trace.
struct Opening
{
    const char* name;
    std::function<void()> open;
};

class ModalPanelInput : public quarlow::test::EditorUnderInput
{
protected:
    void SetUp() override
    {
        EditorUnderInput::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // A route the musician made: an undo that removes it unseen is the worst of the faults.
        quarlow::ui::matrix::assignRoute (processor, 5, quarlow::dsp::destinationIndexForParameterId ("filterCutoff"));
        quarlow::test::recordEdits (processor);
    }

    juce::Button& manageButton() { return editor->getHeader().getManageButton(); }
    juce::Button& menuButton() { return editor->getHeader().getMenuButton(); }

    // The MANAGE menu's item, chosen as a hand does.
    void chooseFromManage (const char* item)
    {
        input.clickOn (manageButton());
        ASSERT_TRUE (clickMenuItem (item)) << item;
    }

    // The pattern page's CLEAR, with a note to clear; brought into view first when the editor is
    // larger than the screen.
    void clickClearPattern()
    {
        processor.setPatternStep (0, 48, false, false, 0.8f);
        editor->showPage (quarlow::ui::pagePattern);
        quarlow::test::DisplayServerInput::settle();
        auto* clear = quarlow::test::findButton (*editor->getWorkspace()->getPage (quarlow::ui::pagePattern), "CLEAR");
        ASSERT_NE (clear, nullptr);
        const auto screen = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->totalArea;
        if (! screen.contains (clear->getScreenBounds()))
        {
            const auto inEditor = editor->getLocalArea (clear, clear->getLocalBounds());
            editor->setTopLeftPosition (juce::jmin (0, 800 - inEditor.getCentreX()), juce::jmin (0, 500 - inEditor.getCentreY()));
        }
        quarlow::test::DisplayServerInput::settle();
        input.clickOn (*clear);
    }

    // Waits until the dialogs are gone and nothing else is modal (no menu left open over them).
    bool allClosed()
    {
        return pumpMessagesUntil ([] { return openDialogs() == 0 && juce::ModalComponentManager::getInstance()->getNumModalComponents() == 0; });
    }

    void expectSavedExactly (const juce::String& name)
    {
        const auto files = userPresetFiles();
        ASSERT_EQ (files.size(), 1) << "files saved: " << files.size();
        EXPECT_EQ (files[0].getFileName(), name + ".xml");
        const auto xml = juce::XmlDocument::parse (files[0]);
        ASSERT_NE (xml, nullptr);
        EXPECT_EQ (xml->getStringAttribute ("displayName"), name);
    }
};

TEST_F (ModalPanelInput, SaveAsChosenFromTheManageMenuSavesExactlyTheTypedName)
{
    const Opening paths[] = {
        { "menu item clicked", [this] { chooseFromManage ("Save preset as..."); } },
        { "menu item chosen with the keys",
          [this]
          {
              // The pointer away from where the menu opens: it would light the item under it.
              input.moveTo (quarlow::test::DisplayServerInput::onScreen (*editor, { 8, editor->getHeight() - 8 }));
              manageButton().grabKeyboardFocus();
              input.key (juce::KeyPress::spaceKey);
              ASSERT_TRUE (pumpMessagesUntil ([] { return menuItem ("Save preset as...") != nullptr; }));
              for (int i = 0; i < 5; ++i) // Browse, Load init, Randomise, Save preset, Save preset as
                  input.key (juce::KeyPress::downKey);
              input.key (juce::KeyPress::returnKey);
          } },
    };
    for (const auto& path : paths)
    {
        SCOPED_TRACE (path.name);
        quarlow::ui::WorkflowActions::userPresetFolder().deleteRecursively();
        const auto before = Behind::of (processor, *editor);

        path.open();
        ASSERT_TRUE (pumpMessagesUntil ([] { return NamePromptDialog::numOpen() == 1; }));
        ASSERT_TRUE (readyToType());
        input.type ("Hosts Test Bass");
        input.key (juce::KeyPress::returnKey);

        EXPECT_TRUE (allClosed()) << "a dialog or a menu is left open";
        expectSavedExactly ("Hosts Test Bass");
        EXPECT_EQ (processor.getPresetName(), "Hosts Test Bass");
        EXPECT_TRUE (Behind::of (processor, *editor) == before) << "the sound, the routes, the page or the undo history changed";
        EXPECT_FALSE (anyMenuOpen());
        // The focus is back where it was.
        EXPECT_TRUE (manageButton().hasKeyboardFocus (false));
    }
}

TEST_F (ModalPanelInput, SaveAsFromTheUnsavedChangesDialogSavesTheTypedNameThenLoads)
{
    quarlow::test::gesture (processor, "filterReso", { 0.7f }); // an edit to lose
    ASSERT_TRUE (pumpMessagesUntil ([this] { return processor.presetDirty.load(); }));
    const int position = editor->getPresetActions().getNavigatorIndex();

    input.clickOn (editor->getHeader().getNavigator().getNextButton());
    ASSERT_TRUE (pumpMessagesUntil ([] { return ConfirmDialog::numOpen() == 1; }));
    auto* saveAs = quarlow::test::findButton (*editor, "Save As");
    ASSERT_NE (saveAs, nullptr);
    quarlow::test::DisplayServerInput::settle();
    input.clickOn (*saveAs);
    ASSERT_TRUE (pumpMessagesUntil ([] { return NamePromptDialog::numOpen() == 1 && ConfirmDialog::numOpen() == 0; }));
    ASSERT_TRUE (readyToType());
    input.type ("Hosts Test Bass");
    input.key (juce::KeyPress::returnKey);

    EXPECT_TRUE (allClosed());
    expectSavedExactly ("Hosts Test Bass");
    EXPECT_TRUE (pumpMessagesUntil ([&] { return editor->getPresetActions().getNavigatorIndex() == position + 1; }))
        << "the load that waited for the answer never ran";
}

TEST_F (ModalPanelInput, RenamingInTheHeaderTakesExactlyTheTypedName)
{
    const auto before = Behind::of (processor, *editor);
    auto& navigator = editor->getHeader().getNavigator();
    input.click (quarlow::test::DisplayServerInput::onScreen (navigator, navigator.nameArea().getCentre()));
    ASSERT_TRUE (readyToType());
    input.type ("Hosts Test Bass");
    input.key (juce::KeyPress::returnKey);
    EXPECT_TRUE (pumpMessagesUntil ([this] { return processor.getPresetName() == "Hosts Test Bass"; })) << processor.getPresetName();
    EXPECT_TRUE (allClosed());
    EXPECT_TRUE (userPresetFiles().isEmpty());
    auto after = Behind::of (processor, *editor);
    EXPECT_TRUE (after == before);
}

// A rename ended with Return or Escape gives the keyboard back to the control that had it: deleted
// with the focus, the name field left the window without a focused component, deaf to the
// editor's shortcuts until the next click.
TEST_F (ModalPanelInput, ARenameGivesTheFocusBackWhenItEnds)
{
    auto& navigator = editor->getHeader().getNavigator();
    for (const int endKey : { juce::KeyPress::returnKey, juce::KeyPress::escapeKey })
    {
        SCOPED_TRACE (endKey == juce::KeyPress::returnKey ? "Return" : "Escape");
        editor->getWorkspace()->focusCurrentPage();
        quarlow::test::DisplayServerInput::settle();
        auto* before = juce::Component::getCurrentlyFocusedComponent();
        ASSERT_NE (before, nullptr);
        input.click (quarlow::test::DisplayServerInput::onScreen (navigator, navigator.nameArea().getCentre()));
        ASSERT_TRUE (pumpMessagesUntil ([&] { return navigator.getNameEditor() != nullptr && navigator.getNameEditor()->hasKeyboardFocus (false); }));
        input.type ("Renamed");
        input.key (endKey);
        ASSERT_TRUE (pumpMessagesUntil ([&] { return navigator.getNameEditor() == nullptr; }));
        quarlow::test::DisplayServerInput::settle();
        EXPECT_EQ (juce::Component::getCurrentlyFocusedComponent(), before);
    }
}

// Every dialog the editor opens, each opened the way the musician opens it, with the focus on a
// header button behind it; each key then changes nothing behind the dialog.
TEST_F (ModalPanelInput, KeysPressedInAnyDialogChangeNothingBehindIt)
{
    const Opening dialogs[] = {
        { "name prompt", [this] { chooseFromManage ("Save preset as..."); } },
        { "load init preset", [this] { chooseFromManage ("Load init preset..."); } },
        { "unsaved changes",
          [this]
          {
              quarlow::test::gesture (processor, "filterReso", { 0.65f });
              ASSERT_TRUE (pumpMessagesUntil ([this] { return processor.presetDirty.load(); }));
              // Not the header's arrow: the sound is a user preset whose folder the last round
              // removed, which leaves the arrows no list to step through.
              chooseFromManage ("Load init preset...");
          } },
        { "replace preset",
          [this]
          {
              processor.setPresetName ("Taken");
              quarlow::ui::WorkflowActions::userPresetFolder().createDirectory();
              quarlow::ui::WorkflowActions::userPresetFolder().getChildFile ("Taken.xml").replaceWithText ("<PRESET displayName=\"Taken\"/>");
              chooseFromManage ("Save preset");
          } },
        { "clear pattern", [this] { clickClearPattern(); } },
    };
    struct Key
    {
        const char* name;
        std::function<void (quarlow::test::DisplayServerInput&)> press;
    };
    const Key keys[] = {
        { "Space", [] (auto& in) { in.key (juce::KeyPress::spaceKey); } },
        { "Return", [] (auto& in) { in.key (juce::KeyPress::returnKey); } },
        { "Escape", [] (auto& in) { in.key (juce::KeyPress::escapeKey); } },
        { "Ctrl+Z", [] (auto& in) { in.key ('z', juce::ModifierKeys::ctrlModifier); } },
        { "Ctrl+Y", [] (auto& in) { in.key ('y', juce::ModifierKeys::ctrlModifier); } },
        { "Ctrl+S", [] (auto& in) { in.key ('s', juce::ModifierKeys::ctrlModifier); } },
        { "letters", [] (auto& in) { in.type ("asdq"); } },
        { "Tab", [] (auto& in) { in.key (juce::KeyPress::tabKey); in.key (juce::KeyPress::tabKey, juce::ModifierKeys::shiftModifier); } },
    };

    for (const auto& dialog : dialogs)
        for (const auto& key : keys)
        {
            SCOPED_TRACE (juce::String (dialog.name) + ", " + key.name);
            editor->showPage (quarlow::ui::pageSound);
            // The worst place for the focus: the menu button, whose menu starts with Undo.
            menuButton().grabKeyboardFocus();
            quarlow::test::DisplayServerInput::settle();
            dialog.open();
            ASSERT_TRUE (pumpMessagesUntil ([] { return openDialogs() == 1; })) << "the dialog never opened";
            ASSERT_TRUE (quarlow::test::DisplayServerInput::keysReach (
                [this]
                {
                    auto* focused = juce::Component::getCurrentlyFocusedComponent();
                    return focused != nullptr && focused != &menuButton();
                }))
                << "the dialog never took the focus";
            quarlow::test::DisplayServerInput::settle();
            const auto before = Behind::of (processor, *editor);

            key.press (input);
            quarlow::test::DisplayServerInput::settle();

            EXPECT_FALSE (anyMenuOpen()) << "a menu opened behind the dialog";
            EXPECT_LE (openDialogs(), 1) << "another dialog opened";
            const auto after = Behind::of (processor, *editor);
            EXPECT_TRUE (after.parameters == before.parameters) << "the sound or the routes changed";
            EXPECT_EQ (after.page, before.page);
            EXPECT_EQ (after.overlay, before.overlay);
            EXPECT_TRUE (after.undo == before.undo && after.redo == before.redo) << "the undo history changed";

            juce::PopupMenu::dismissAllActiveMenus();
            while (openDialogs() > 0)
            {
                const int open = openDialogs();
                input.key (juce::KeyPress::escapeKey);
                if (! pumpMessagesUntil ([open] { return openDialogs() < open; }))
                    break;
            }
            ASSERT_EQ (openDialogs(), 0) << "Escape does not close the dialog";
            quarlow::ui::WorkflowActions::userPresetFolder().deleteRecursively();
        }
}

// A click on a control behind an open dialog reaches nothing but the dialog, which it closes as a
// cancel; Tab goes round the dialog's own controls only.
TEST_F (ModalPanelInput, ClicksAndTabStayWithTheDialog)
{
    chooseFromManage ("Load init preset...");
    ASSERT_TRUE (pumpMessagesUntil ([] { return ConfirmDialog::numOpen() == 1; }));
    quarlow::test::DisplayServerInput::settle();

    std::vector<juce::Component*> visited;
    for (int i = 0; i < 7; ++i)
    {
        input.key (juce::KeyPress::tabKey);
        auto* focused = juce::Component::getCurrentlyFocusedComponent();
        ASSERT_NE (focused, nullptr);
        EXPECT_NE (focused->findParentComponentOfClass<tessik::widgets::FloatingPanel>(), nullptr)
            << "Tab left the dialog for " << focused->getTitle();
        visited.push_back (focused);
    }
    // (With the sound edited it asks about the unsaved changes: the dialog, its three buttons and
    // its checkbox.) Tab goes round them and comes back.
    const std::set<juce::Component*> distinct (visited.begin(), visited.end());
    EXPECT_EQ (distinct.size(), 5u);
    EXPECT_EQ (visited[0], visited[5]);

    const auto before = Behind::of (processor, *editor);
    input.clickOn (manageButton());
    EXPECT_TRUE (allClosed());
    EXPECT_FALSE (anyMenuOpen()) << "the click reached the button behind the dialog";
    EXPECT_TRUE (Behind::of (processor, *editor) == before);
}
// A panel or page chosen from a menu with the mouse takes the keyboard: the menu's window held
// the system's focus when the item ran, and the returning window would give the focus back to the
// menu's button, where Space and Return open that menu again over the panel.
TEST_F (ModalPanelInput, PanelsAndPagesChosenFromAMenuTakeTheKeyboard)
{
    using Editor = quarlow::ui::Editor;
    struct Choice
    {
        const char* item;
        bool fromManage;
        std::function<juce::Component*()> target;
    };
    const Choice choices[] = {
        { "Settings\xe2\x80\xa6", false, [this] { return editor->getOverlayComponent (Editor::overlaySettings); } },
        { "Help", false, [this] { return editor->getOverlayComponent (Editor::overlayHelp); } },
        { "Browse presets", true, [this] { return editor->getOverlayComponent (Editor::overlayBrowser); } },
        { "Open matrix", false, [this] { return editor->getWorkspace()->getPage (quarlow::ui::pageMatrix); } },
    };
    for (const auto& choice : choices)
    {
        const auto item = juce::String::fromUTF8 (choice.item);
        SCOPED_TRACE (item);
        editor->closeSidePanel();
        editor->showPage (quarlow::ui::pageSound);
        quarlow::test::DisplayServerInput::settle();
        input.clickOn (choice.fromManage ? manageButton() : menuButton());
        ASSERT_TRUE (clickMenuItem (item));
        auto* target = choice.target();
        ASSERT_NE (target, nullptr);
        EXPECT_TRUE (pumpMessagesUntil ([&] { return target->hasKeyboardFocus (true); })) << "the focus stayed on the menu's button";
        quarlow::test::DisplayServerInput::settle();
        const auto before = Behind::of (processor, *editor);

        input.key (juce::KeyPress::spaceKey);
        quarlow::test::DisplayServerInput::settle();
        EXPECT_FALSE (anyMenuOpen()) << "Space opened the menu again";
        juce::PopupMenu::dismissAllActiveMenus();
        EXPECT_TRUE (Behind::of (processor, *editor).undo == before.undo);
        EXPECT_TRUE (Behind::of (processor, *editor).parameters == before.parameters);
    }
}

// The dialogs are part of the one scaled design: at every display scale they stand as large,
// relative to the window, as at scale 1, centred over the editor.
TEST_F (ModalPanelInput, DialogsGrowAndShrinkWithTheWindow)
{
    const Opening dialogs[] = {
        { "name prompt", [this] { chooseFromManage ("Save preset as..."); } },
        { "load init preset", [this] { chooseFromManage ("Load init preset..."); } },
        { "clear pattern", [this] { clickClearPattern(); } },
    };
    for (const float scale : { 0.75f, 1.5f })
        for (const auto& dialog : dialogs)
        {
            SCOPED_TRACE (juce::String (dialog.name) + " at " + juce::String (scale));
            openEditor (scale);
            dialog.open();
            ASSERT_TRUE (pumpMessagesUntil ([] { return openDialogs() == 1; })) << "the dialog never opened";
            tessik::widgets::FloatingPanel* panel = nullptr;
            for (auto* p : quarlow::test::findAll<tessik::widgets::FloatingPanel> (window))
                if (p->isShown())
                    panel = p;
            ASSERT_NE (panel, nullptr);
            const auto popup = panel->getPanelBounds();
            const auto onScreen = panel->localAreaToGlobal (popup);
            EXPECT_NEAR (onScreen.getWidth(), popup.getWidth() * scale, 1.0) << "the dialog keeps its size at every scale";
            const auto centre = editor->getScreenBounds().getCentre();
            EXPECT_NEAR (onScreen.getCentreX(), centre.x, 2.0);
            EXPECT_NEAR (onScreen.getCentreY(), centre.y, 2.0);

            input.key (juce::KeyPress::escapeKey);
            ASSERT_TRUE (pumpMessagesUntil ([] { return openDialogs() == 0; }));
            editor->showPage (quarlow::ui::pageSound);
        }
}
} // namespace
