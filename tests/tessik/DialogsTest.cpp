/*
 * Drives the floating panel and the two dialogs built on it, ConfirmDialog and NamePromptDialog,
 * as a user would: by key presses, clicks, and attempts to use what lies behind them. The dialogs
 * are opened by static show calls, so the tests reach their parts by searching the parent's
 * component tree. Callbacks append to a list of events, and the tests compare that list to
 * establish which callback ran, how often and in what order. The counts of open dialogs and of
 * JUCE's modal components show whether closing was complete. The open counts are shared by all
 * tests, so each dialog has to be closed before the next test begins.
 */
#include "ComponentSearch.h"
#include "MouseSimulation.h"
#include "UiTestSupport.h"
#include "tessik/widgets/ConfirmDialog.h"
#include "tessik/widgets/FloatingPanel.h"
#include "tessik/widgets/NamePromptDialog.h"

namespace
{
using namespace tessik::widgets;
using quarlow::test::findAll;
using quarlow::test::findButton;
using quarlow::test::pumpMessagesUntil;

// The popup is the preferred size plus 12 pixels on each side, centred. For 420 by 252 that is 444
// by 276, at x = (1368 - 444) / 2 = 462 and y = (904 - 276) / 2 = 314. A preferred size of 0 fills
// the panel except for a 24-pixel margin, a tiny one grows to 96 by 96, and nothing exceeds the
// panel itself. The content is the popup inset by 12, with its size stopping at 0, as in the 10 by
// 10 row.
TEST (FloatingPanel, PopupRectangleAndContentBounds)
{
    struct Row
    {
        int width, height, preferredWidth, preferredHeight;
        juce::Rectangle<int> popup, content;
    };
    const Row rows[] = {
        { 1368, 904, 420, 252, { 462, 314, 444, 276 }, { 474, 326, 420, 252 } },
        { 200, 120, 420, 252, { 0, 0, 200, 120 }, { 12, 12, 176, 96 } },
        { 1368, 904, 0, 0, { 24, 24, 1320, 856 }, { 36, 36, 1296, 832 } },
        { 300, 300, 10, 10, { 102, 102, 96, 96 }, { 114, 114, 72, 72 } },
        { 0, 50, 420, 252, { 0, 0, 0, 50 }, { 12, 12, 0, 26 } },
        { 10, 10, 420, 252, { 0, 0, 10, 10 }, { 12, 12, 0, 0 } },
    };
    // Declared before the panel, which is given only a pointer to it, so the panel is destroyed
    // first.
    juce::Component content;
    FloatingPanel panel;
    panel.setContent (&content);
    for (const auto& row : rows)
    {
        panel.setPreferredContentSize (row.preferredWidth, row.preferredHeight);
        // Neighbouring rows differ in size, so each setSize is a real change and lays the panel
        // out with the preferred size set just before.
        panel.setSize (row.width, row.height);
        EXPECT_EQ (panel.getPanelBounds(), row.popup) << row.width << "x" << row.height;
        EXPECT_EQ (content.getBounds(), row.content) << row.width << "x" << row.height;
    }
}

// A parent with a panel over it, as the dialogs arrange it.
struct PanelFixture : ::testing::Test
{
    PanelFixture()
    {
        parent.setSize (800, 600);
        panel.setPreferredContentSize (200, 100);
        panel.setContent (&content);
        // Added without being made visible, so that making it visible is left to show().
        parent.addChildComponent (panel);
        panel.onDismiss = [this] { ++dismissals; };
    }

    // The panel is declared after both of these and is destroyed before them, while its parent and
    // its content still exist.
    juce::Component parent, content;
    FloatingPanel panel;
    int dismissals = 0;
};

TEST_F (PanelFixture, ShowsModalOverItsParentAndDismissesOnceOnEscapeOrAClickOutside)
{
    panel.show();
    // Showing a panel that is already shown must change nothing. If it became modal twice, the
    // single dismissal below would not be enough to end the modal state.
    panel.show();
    EXPECT_TRUE (panel.isShown());
    EXPECT_TRUE (panel.isVisible());
    EXPECT_TRUE (panel.isCurrentlyModal());
    EXPECT_EQ (panel.getBounds(), parent.getLocalBounds());

    // While shown it keeps every key: passed on, a key would reach the window's shortcuts.
    EXPECT_TRUE (panel.keyPressed (juce::KeyPress ('a')));
    const auto popup = panel.getPanelBounds();
    // A click inside the popup leaves the panel open.
    panel.mouseDown (quarlow::test::mouseEventAt (panel, popup.getCentre().toFloat()));
    EXPECT_TRUE (panel.isShown());

    // With a preferred size of 200 by 100 the popup is 224 by 124 and starts at 288, 238 in the
    // 800 by 600 parent, so 5, 5 lies well outside it.
    panel.mouseDown (quarlow::test::mouseEventAt (panel, { 5.0f, 5.0f }));
    EXPECT_FALSE (panel.isShown());
    EXPECT_FALSE (panel.isVisible());
    EXPECT_FALSE (panel.isCurrentlyModal());
    EXPECT_EQ (dismissals, 1);
    // Dismissing a closed panel is harmless and does not call back again.
    panel.dismiss();
    EXPECT_EQ (dismissals, 1);
    EXPECT_FALSE (panel.keyPressed (juce::KeyPress ('a'))) << "a closed panel keeps no key";

    // The callback is taken at each dismissal: set again for the next show.
    panel.onDismiss = [this] { ++dismissals; };
    panel.show();
    EXPECT_TRUE (panel.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_EQ (dismissals, 2);

    panel.onDismiss = [this] { ++dismissals; };
    // With both options off, Escape is still consumed but closes nothing, and neither does a click
    // outside or a blocked input attempt. A direct dismiss() goes on working, which makes the
    // third dismissal.
    panel.setDismissOnEscape (false);
    panel.setDismissOnClickOutside (false);
    panel.show();
    EXPECT_TRUE (panel.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    panel.mouseDown (quarlow::test::mouseEventAt (panel, { 5.0f, 5.0f }));
    panel.inputAttemptWhenModal();
    EXPECT_TRUE (panel.isShown());
    panel.dismiss();
    EXPECT_EQ (dismissals, 3);
}

TEST_F (PanelFixture, FollowsItsParentsSizeAndDimsAroundThePopup)
{
    panel.show();
    // Only the parent is resized; the panel has to pick up the new size from it.
    parent.setSize (500, 400);
    EXPECT_EQ (panel.getBounds(), juce::Rectangle<int> (0, 0, 500, 400));
    // The dimming is painted over the children, so it must leave the popup clear. At 500 by 400
    // the popup spans 138 to 362 across and 138 to 262 down: the centre pixel stays transparent
    // while the corner is darkened.
    const auto image = quarlow::test::paintImage (500, 400, [&] (juce::Graphics& g) { panel.paintOverChildren (g); });
    EXPECT_GT (image.getPixelAt (2, 2).getAlpha(), 150);
    EXPECT_EQ (image.getPixelAt (250, 200).getAlpha(), 0);
    panel.dismiss();
}

TEST_F (PanelFixture, TabStaysInsideThePanel)
{
    juce::Component outside;
    // Focusable and a sibling of the panel, so an ordinary traversal of the parent would include
    // it.
    parent.addAndMakeVisible (outside);
    outside.setWantsKeyboardFocus (true);
    juce::Component a, b, c;
    for (auto* child : { &a, &b, &c })
    {
        child->setWantsKeyboardFocus (true);
        content.addAndMakeVisible (child);
    }
    // Laid out from left to right because the default focus order follows position.
    a.setBounds (0, 0, 10, 10);
    b.setBounds (20, 0, 10, 10);
    c.setBounds (40, 0, 10, 10);
    panel.show();

    auto traverser = panel.createKeyboardFocusTraverser();
    // The parent is passed on purpose: even when asked about the whole window, the traverser
    // answers with the panel's components only.
    const auto all = traverser->getAllComponents (&parent);
    EXPECT_EQ (std::find (all.begin(), all.end(), &outside), all.end());
    EXPECT_NE (std::find (all.begin(), all.end(), &b), all.end());

    EXPECT_EQ (traverser->getNextComponent (&a), &b);
    // Tab wraps round at both ends instead of leaving the panel.
    EXPECT_EQ (traverser->getNextComponent (all.back()), all.front());
    EXPECT_EQ (traverser->getPreviousComponent (all.front()), all.back());
    // Focus that starts outside is brought back to the first component in the panel.
    EXPECT_EQ (traverser->getNextComponent (&outside), all.front());
    auto* defaultComponent = traverser->getDefaultComponent (&parent);
    // The panel itself may take the focus as well as one of its children, so both are accepted.
    EXPECT_TRUE (defaultComponent == &panel || panel.isParentOf (defaultComponent));
    panel.dismiss();
}

// The components of the dialog open over a parent.
struct DialogParts
{
    explicit DialogParts (juce::Component& parent)
    {
        // Takes the last panel found, or null when none is open. Tests that cannot be sure of an
        // open dialog must check it before use.
        auto panels = findAll<FloatingPanel> (parent);
        panel = panels.empty() ? nullptr : panels.back();
    }
    FloatingPanel* panel = nullptr;
};

struct DialogFixture : ::testing::Test
{
    DialogFixture() { parent.setSize (1368, 904); }
    // The members are destroyed only after this body has run, so cancel callbacks set off by the
    // dismissals can still append to events.
    ~DialogFixture() override
    {
        // Close whatever a failed test left open.
        for (auto* panel : findAll<FloatingPanel> (parent))
            panel->dismiss();
    }

    // Leaves the cancel label at its default, which the tests rely on to find a button named
    // Cancel. The checkbox callback is set in every case, so a report that should not happen would
    // show up in events.
    ConfirmDialog::Config config (const juce::String& alternative = {}, int kind = 0, const juce::String& checkbox = {})
    {
        ConfirmDialog::Config c;
        c.title = "Unsaved changes";
        c.message = "Discard the changes to this preset?";
        c.confirmLabel = "Discard";
        c.alternativeLabel = alternative;
        c.kind = kind;
        c.checkboxText = checkbox;
        c.onCheckboxResult = [this] (bool on) { events.add (on ? "checkbox on" : "checkbox off"); };
        return c;
    }

    // Confirm and cancel record how many dialogs are open at the moment they run. "confirm 0"
    // therefore means the dialog was already gone, and "cancel 1" that it still existed.
    void showConfirm (ConfirmDialog::Config c)
    {
        ConfirmDialog::show (parent, std::move (c), [this] { events.add ("confirm " + juce::String (ConfirmDialog::numOpen())); },
                             [this] { events.add ("cancel " + juce::String (ConfirmDialog::numOpen())); },
                             [this] { events.add ("alternative"); });
    }

    juce::Component parent;
    juce::StringArray events;
};

TEST_F (DialogFixture, ConfirmRunsOnceAfterTheDialogIsGoneAndReportsTheCheckbox)
{
    showConfirm (config ({}, 0, "Don't show again"));
    EXPECT_EQ (ConfirmDialog::numOpen(), 1);
    auto* panel = DialogParts (parent).panel;
    ASSERT_NE (panel, nullptr);
    EXPECT_TRUE (panel->isCurrentlyModal());
    EXPECT_EQ (panel->getTitle(), "Confirmation dialog");

    findButton (parent, "Don't show again")->triggerClick();
    auto* confirm = findButton (parent, "Discard");
    // Both clicks are posted before the loop runs, so the second one arrives when the dialog is
    // already closing or gone. It must not confirm a second time.
    confirm->triggerClick();
    confirm->triggerClick();
    ASSERT_TRUE (pumpMessagesUntil ([&] { return ConfirmDialog::numOpen() == 0; }));
    quarlow::test::catchUp();
    // The order matters: the checkbox is reported before the confirm callback runs.
    EXPECT_EQ (events, juce::StringArray ({ "checkbox on", "confirm 0" }));
    EXPECT_EQ (juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0);
}

TEST_F (DialogFixture, CancelAndAlternativeDoNotReportTheCheckbox)
{
    for (const char* button : { "Cancel", "Later" })
    {
        events.clear();
        showConfirm (config ("Later", 0, "Don't show again"));
        findButton (parent, "Don't show again")->triggerClick();
        // Lets the tick take effect before the dialog closes. Without it the test could pass
        // merely because the box was never ticked.
        quarlow::test::catchUp();
        findButton (parent, button)->triggerClick();
        ASSERT_TRUE (pumpMessagesUntil ([&] { return ConfirmDialog::numOpen() == 0; }));
        // The one event is the cancel or the alternative; a checkbox report would make it two.
        EXPECT_EQ (events.size(), 1) << button;
        EXPECT_FALSE (events.contains ("checkbox on")) << button;
    }
}

TEST_F (DialogFixture, ReturnConfirmsAndEscapeCancelsThroughThePanelWhileTheDialogStillExists)
{
    showConfirm (config());
    auto* panel = DialogParts (parent).panel;
    auto contents = findAll<juce::Component> (*panel);
    ASSERT_FALSE (contents.empty());
    // The key goes to the first component in the panel. Return acts within the call, so events can
    // be checked without pumping.
    EXPECT_TRUE (contents.front()->keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));
    EXPECT_EQ (events, juce::StringArray ({ "confirm 0" }));

    events.clear();
    showConfirm (config());
    panel = DialogParts (parent).panel;
    EXPECT_TRUE (panel->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    // Escape goes through the panel's dismissal, which calls back before the dialog is taken down.
    // The count is 1 inside the callback and 0 once keyPressed has returned.
    EXPECT_EQ (events, juce::StringArray ({ "cancel 1" }));
    EXPECT_EQ (ConfirmDialog::numOpen(), 0);

    events.clear();
    showConfirm (config());
    panel = DialogParts (parent).panel;
    // JUCE calls this when the user tries to reach a component blocked by the modal one, such as
    // by clicking beside the dialog. It counts as a cancel.
    panel->inputAttemptWhenModal();
    EXPECT_EQ (events, juce::StringArray ({ "cancel 1" }));
}

TEST_F (DialogFixture, ButtonRowLayout)
{
    showConfirm (config());
    auto* confirm = findButton (parent, "Discard");
    auto* cancel = findButton (parent, "Cancel");
    EXPECT_EQ (cancel->getRight() + 8, confirm->getX());
    EXPECT_EQ (confirm->getWidth(), 104);
    EXPECT_FALSE (findButton (parent, "")->isVisible() && findButton (parent, "")->getWidth() > 0);
    // Closed before the next dialog opens, so the searches below cannot find the old buttons.
    DialogParts (parent).panel->dismiss();

    auto wide = config();
    // Far too wide for the row: the confirm button is then limited to the content width less 16
    // pixels on each side, and nothing is left for Cancel, whose width becomes 0.
    wide.confirmLabel = juce::String::repeatedString ("Discard everything ", 12);
    showConfirm (wide);
    auto* content = findButton (parent, wide.confirmLabel)->getParentComponent();
    EXPECT_EQ (findButton (parent, wide.confirmLabel)->getWidth(), content->getWidth() - 32);
    EXPECT_EQ (findButton (parent, "Cancel")->getWidth(), 0);
    DialogParts (parent).panel->dismiss();
}

// Without a cancel label the dialog is a notice: one button, and Return, that button or Escape
// close it.
TEST_F (DialogFixture, ANoticeHasOneButtonAndClosesByItOrByKeys)
{
    for (const char* how : { "button", "return", "escape" })
    {
        SCOPED_TRACE (how);
        events.clear();
        auto notice = config();
        notice.confirmLabel = "OK";
        notice.cancelLabel = {};
        showConfirm (notice);
        auto* ok = findButton (parent, "OK");
        ASSERT_NE (ok, nullptr);
        EXPECT_TRUE (ok->isVisible());
        auto* content = ok->getParentComponent();
        // Other buttons may exist in the content, but each has to be hidden or have no width.
        for (auto* button : findAll<juce::Button> (*content))
            EXPECT_TRUE (button == ok || ! button->isVisible() || button->getWidth() == 0) << button->getButtonText();
        // The only button takes the place at the right end of the row, 16 pixels from the edge.
        EXPECT_EQ (ok->getRight(), content->getWidth() - 16);
        auto* panel = DialogParts (parent).panel;
        if (juce::String (how) == "button")
            ok->triggerClick();
        else if (juce::String (how) == "return")
            content->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
        else
            panel->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
        ASSERT_TRUE (pumpMessagesUntil ([&] { return ConfirmDialog::numOpen() == 0; }));
        // One callback for each way of closing; which of them runs is left open here.
        EXPECT_EQ (events.size(), 1);
    }
}

TEST_F (DialogFixture, TheDestructiveKindShowsTheWarningSign)
{
    const auto warn = tessik::theme::activeTheme().colour (tessik::theme::ColourRole::semanticWarn);
    // Kind 1 has to show the theme's warning colour and kind 0 must not, which rules out that the
    // colour comes from some other part of the dialog.
    for (int kind : { 1, 0 })
    {
        showConfirm (config ({}, kind));
        auto* content = findButton (parent, "Discard")->getParentComponent();
        const auto image = quarlow::test::paintComponent (*content);
        EXPECT_EQ (quarlow::test::containsColour (image, warn, 4), kind == 1) << kind;
        DialogParts (parent).panel->dismiss();
    }
}

TEST_F (DialogFixture, ADialogOpenWhenItsParentIsDeletedClosesWithItSilently)
{
    // A separate parent inside the fixture's one, so it can be deleted while the fixture lives on
    // to check the result.
    auto owner = std::make_unique<juce::Component>();
    owner->setSize (600, 400);
    parent.addAndMakeVisible (*owner);
    ConfirmDialog::show (*owner, config(), [this] { events.add ("confirm"); }, [this] { events.add ("cancel"); });
    NamePromptDialog::show (*owner, {}, [this] (juce::String) { events.add ("accept"); }, [this] { events.add ("cancel"); });
    EXPECT_EQ (ConfirmDialog::numOpen(), 1);
    EXPECT_EQ (NamePromptDialog::numOpen(), 1);
    EXPECT_EQ (juce::ModalComponentManager::getInstance()->getNumModalComponents(), 2);

    // Deletes the parent with two modal dialogs stacked over it. Both have to leave the open
    // counts and the modal stack at once, without waiting for the message loop.
    owner.reset();
    EXPECT_EQ (ConfirmDialog::numOpen(), 0);
    EXPECT_EQ (NamePromptDialog::numOpen(), 0);
    EXPECT_EQ (juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0);
    // Gives a callback posted during the deletion the chance to run, so the empty list also rules
    // out late calls.
    quarlow::test::catchUp();
    EXPECT_TRUE (events.isEmpty());
}

TEST_F (DialogFixture, ACheckboxCallbackThatClosesTheParentIsSafe)
{
    auto owner = std::make_unique<juce::Component>();
    owner->setSize (600, 400);
    parent.addAndMakeVisible (*owner);
    auto c = config ({}, 0, "Don't show again");
    // Resetting owner deletes the dialog in the middle of its own key handling. After this
    // callback returns, the closing code may no longer touch the dialog, yet "confirm" is still
    // expected, so that callback must not depend on the dialog being alive.
    c.onCheckboxResult = [&] (bool) { events.add ("checkbox"); owner.reset(); events.add ("closed"); };
    ConfirmDialog::show (*owner, std::move (c), [this] { events.add ("confirm"); });
    auto contents = findAll<juce::Component> (*DialogParts (*owner).panel);
    // The component receiving this key is deleted before the call returns.
    contents.front()->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    EXPECT_EQ (events, juce::StringArray ({ "checkbox", "closed", "confirm" }));
    EXPECT_EQ (ConfirmDialog::numOpen(), 0);
    EXPECT_EQ (juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0);
}

struct NamePromptFixture : DialogFixture
{
    void showPrompt (const juce::String& initial)
    {
        NamePromptDialog::Config c;
        c.title = "Save preset";
        c.initialText = initial;
        NamePromptDialog::show (parent, c, [this] (juce::String name) { events.add ("accept [" + name + "]"); },
                                [this] { events.add ("cancel"); });
        auto editors = findAll<juce::TextEditor> (parent);
        // Points into the dialog and is valid only while that dialog is open; each showPrompt sets
        // it again.
        field = editors.empty() ? nullptr : editors.back();
    }

    juce::TextEditor* field = nullptr;
};

TEST_F (NamePromptFixture, BlankNamesAreRefusedAndTheAcceptedNameIsTrimmed)
{
    showPrompt ("   ");
    ASSERT_NE (field, nullptr);
    auto* save = findButton (parent, "Save");
    // Spaces alone count as blank, so Save starts disabled.
    EXPECT_FALSE (save->isEnabled());

    // Return in the field has to obey the same rule as the button: the dialog stays open and
    // nothing is called.
    field->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    quarlow::test::catchUp();
    EXPECT_EQ (NamePromptDialog::numOpen(), 1);
    EXPECT_TRUE (events.isEmpty());

    // The second argument asks the editor to report the change. That report arrives through the
    // message loop and is what enables Save, hence the wait.
    field->setText ("  Deep Bass 2 ", true);
    ASSERT_TRUE (pumpMessagesUntil ([&] { return save->isEnabled(); }));
    field->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    ASSERT_TRUE (pumpMessagesUntil ([&] { return NamePromptDialog::numOpen() == 0; }));
    // Only the ends are trimmed; the spaces inside the name are kept.
    EXPECT_EQ (events, juce::StringArray ({ "accept [Deep Bass 2]" }));
}

TEST_F (NamePromptFixture, EscapeInTheFieldAndTheCancelButtonCancel)
{
    showPrompt ("Init");
    EXPECT_TRUE (findButton (parent, "Save")->isEnabled());
    // The editor has the focus and receives Escape first, so it has to lead to a cancel from there
    // too.
    field->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
    ASSERT_TRUE (pumpMessagesUntil ([&] { return NamePromptDialog::numOpen() == 0; }));
    EXPECT_EQ (events, juce::StringArray ({ "cancel" }));

    events.clear();
    showPrompt ("Init");
    findButton (parent, "Cancel")->triggerClick();
    ASSERT_TRUE (pumpMessagesUntil ([&] { return NamePromptDialog::numOpen() == 0; }));
    EXPECT_EQ (events, juce::StringArray ({ "cancel" }));

    events.clear();
    showPrompt ("Init");
    findButton (parent, "Save")->triggerClick();
    ASSERT_TRUE (pumpMessagesUntil ([&] { return NamePromptDialog::numOpen() == 0; }));
    EXPECT_EQ (events, juce::StringArray ({ "accept [Init]" }));
}

// The prompt as the editor opens it (a title and a message) and without a message, in the parents
// of the three display scales: the field and the buttons keep apart.
TEST_F (NamePromptFixture, TheFieldAndTheButtonsNeverOverlap)
{
    for (const bool withMessage : { true, false })
        for (const auto size : { juce::Point<int> (1026, 678), juce::Point<int> (1368, 904), juce::Point<int> (2052, 1356) })
        {
            SCOPED_TRACE (juce::String (withMessage ? "message, " : "") + size.toString());
            parent.setSize (size.x, size.y);
            NamePromptDialog::Config c;
            c.title = "Save preset";
            c.message = withMessage ? "Name your preset" : "";
            c.initialText = "init clean";
            // No cancel callback is given, so the dismissal at the end of the round also covers
            // closing without one.
            NamePromptDialog::show (parent, c, [] (juce::String) {});
            auto* editor = findAll<juce::TextEditor> (parent).back();
            auto* content = editor->getParentComponent();
            // A rectangle that hides the fixture's pointer of the same name, which is not set here
            // because showPrompt is not used. It is in the content's coordinates, as the button
            // bounds are, so the two can be compared directly.
            const auto field = editor->getBounds();
            for (const char* label : { "Save", "Cancel" })
            {
                const auto button = findButton (*content, label)->getBounds();
                EXPECT_FALSE (button.intersects (field)) << label << " at " << button.toString() << " over the field at " << field.toString();
                EXPECT_GE (button.getY() - field.getBottom(), 12);
                EXPECT_TRUE (content->getLocalBounds().contains (button));
            }
            EXPECT_EQ (field.getHeight(), 48);
            // The field starts at 48 or lower without a message, and a message pushes that limit
            // down by 24 to 72.
            EXPECT_GE (field.getY(), withMessage ? 16 + 32 + 24 : 16 + 32);
            // Closes this round's prompt so that the next search for an editor finds only the new
            // one.
            for (auto* panel : findAll<FloatingPanel> (parent))
                panel->dismiss();
        }
}
} // namespace
