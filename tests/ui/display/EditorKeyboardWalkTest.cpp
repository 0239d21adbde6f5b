// The editor from the keyboard alone, on a desktop window: Tab reaches every enabled control of
// the shown page in reading order and each draws its focus ring, Space and Return operate buttons,
// and the arrow keys step sliders. Skipped without $DISPLAY.
#include "ui/ValueControlTestSupport.h"
#include "ui/display/LayoutAudit.h"
#include "ui/FocusedWindow.h"
#include "ui/ScopedEnvironment.h"
#include "ui/UiTestSupport.h"
#include "processor/QuarlowAudioProcessor.h"
#include "ui/Editor.h"
#include "ui/views/WorkspaceHost.h"
#include "ui/views/WorkspacePages.h"
#include "tessik/widgets/ParameterChangePump.h"

#include <cstdlib>
#include <set>

namespace
{
using quarlow::test::pumpMessagesUntil;
using quarlow::ui::Editor;

class KeyboardWalk : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (! quarlow::test::hasDisplay())
            GTEST_SKIP() << "needs a display ($DISPLAY is not set)";
        editor = std::make_unique<Editor> (processor);
        window.addAndMakeVisible (*editor);
        ASSERT_TRUE (focusWindow()) << "the editor window never got the keyboard focus (no window manager?)";
    }

    // A menu or dialog window a button opened may have taken the system's focus from the editor's.
    bool focusWindow() { return quarlow::test::showFocusedWindow (window, 1600, 1000); }

    void TearDown() override
    {
        juce::PopupMenu::dismissAllActiveMenus();
        editor.reset();
        window.removeFromDesktop();
        quarlow::test::catchUp();
    }

    // Focus moves at once; clicks arrive as messages, so those presses run the loop after.
    bool press (const juce::KeyPress& key, bool runMessages = true)
    {
        const bool handled = window.getPeer()->handleKeyPress (key);
        if (runMessages)
            quarlow::test::pumpPostedMessages();
        return handled;
    }

    // What Tab should reach on the page: every showing, enabled component that takes the focus.
    static std::vector<juce::Component*> focusableControls (juce::Component& page)
    {
        std::vector<juce::Component*> found;
        std::function<void (juce::Component&)> walk = [&] (juce::Component& parent)
        {
            for (auto* child : parent.getChildren())
            {
                if (! child->isVisible() || ! child->isEnabled())
                    continue;
                if (child->getWantsKeyboardFocus())
                    found.push_back (child);
                walk (*child);
            }
        };
        walk (page);
        return found;
    }

    // Presses Tab until the focus comes round to where it started (or the limit), telling each
    // newly focused component to the visitor while it holds the focus.
    void tabRound (size_t limit, const std::function<void (juce::Component&)>& visit)
    {
        auto* first = juce::Component::getCurrentlyFocusedComponent();
        for (size_t i = 0; i < limit; ++i)
        {
            press (juce::KeyPress (juce::KeyPress::tabKey), false);
            auto* focused = juce::Component::getCurrentlyFocusedComponent();
            if (focused == nullptr || focused == first)
                break;
            visit (*focused);
        }
    }

    // The control with what its parent paints around it (where focus rings are drawn).
    static juce::Image surroundings (juce::Component& control)
    {
        auto* parent = control.getParentComponent();
        const auto area = control.getBoundsInParent().expanded (3).getIntersection (parent->getLocalBounds());
        return parent->createComponentSnapshot (area, true, 1.0f);
    }

    quarlow::test::ScopedSettingsFolder folder;
    QuarlowAudioProcessor processor;
    juce::Component window;
    std::unique_ptr<Editor> editor;
};

TEST_F (KeyboardWalk, TabReachesEveryControlOfEachPageInReadingOrderAndEachShowsItsFocus)
{
    for (int index = 0; index < quarlow::ui::mainPageCount; ++index)
    {
        const auto page = static_cast<quarlow::ui::MainPage> (index);
        SCOPED_TRACE (quarlow::ui::views::pageDisplayName (page));
        editor->showPage (page);
        auto& pageComponent = *editor->getWorkspace()->getPage (page);
        std::vector<juce::Component::SafePointer<juce::Component>> expected;
        for (auto* control : focusableControls (pageComponent))
            expected.emplace_back (control);
        editor->getWorkspace()->focusCurrentPage();

        std::vector<juce::Component::SafePointer<juce::Component>> onPage;
        std::set<juce::Component*> reached;
        juce::Image focusedLook;
        // Held weakly: a page may rebuild a control once the focus has left it.
        juce::Component::SafePointer<juce::Component> previous;
        auto* start = juce::Component::getCurrentlyFocusedComponent();
        if (start != nullptr && pageComponent.isParentOf (start))
        {
            onPage.push_back (start);
            focusedLook = surroundings (*start);
            previous = start;
        }
        tabRound (expected.size() * 2 + 40, [&] (juce::Component& component)
        {
            auto* focused = &component;
            // The one left behind no longer looks focused: its ring came and went with the focus.
            if (previous != nullptr && previous->getParentComponent() != nullptr)
            {
                EXPECT_FALSE (quarlow::test::imagesEqual (focusedLook, surroundings (*previous)))
                    << "no focus ring: " << quarlow::test::pathOf (*previous, pageComponent);
            }
            previous = nullptr;
            if (! pageComponent.isParentOf (focused))
                return;
            onPage.push_back (focused);
            // A control that hands the focus to a part of its own (a label to its text field) is reached too.
            for (auto* c = focused; c != nullptr && c != &pageComponent; c = c->getParentComponent())
                reached.insert (c);
            focusedLook = surroundings (*focused);
            previous = focused;
        });
        if (start != nullptr)
            reached.insert (start);

        for (auto& control : expected)
            if (control != nullptr) { // one a page made for the moment (an inline editor) may be gone
                EXPECT_TRUE (reached.count (control.getComponent()) > 0)
                    << "Tab never reaches " << quarlow::test::pathOf (*control, pageComponent);
            }

        // Reading order never climbs back up within the same column.
        for (size_t i = 1; i < onPage.size(); ++i)
        {
            if (onPage[i - 1] == nullptr || onPage[i] == nullptr)
                continue;
            const auto a = pageComponent.getLocalArea (onPage[i - 1].getComponent(), onPage[i - 1]->getLocalBounds());
            const auto b = pageComponent.getLocalArea (onPage[i].getComponent(), onPage[i]->getLocalBounds());
            const bool sameColumn = a.getX() < b.getRight() && b.getX() < a.getRight();
            EXPECT_FALSE (sameColumn && b.getBottom() <= a.getY())
                << "Tab climbs from " << quarlow::test::pathOf (*onPage[i - 1], pageComponent) << " up to "
                << quarlow::test::pathOf (*onPage[i], pageComponent);
        }
    }
}

// Counts clicks of one button.
struct ClickCounter : juce::Button::Listener
{
    void buttonClicked (juce::Button*) override { ++clicks; }
    int clicks = 0;
};

TEST_F (KeyboardWalk, SpaceAndReturnOperateButtonsAndArrowsStepSliders)
{
    for (int index = 0; index < quarlow::ui::mainPageCount; ++index)
    {
        const auto page = static_cast<quarlow::ui::MainPage> (index);
        SCOPED_TRACE (quarlow::ui::views::pageDisplayName (page));
        editor->showPage (page);
        auto& pageComponent = *editor->getWorkspace()->getPage (page);

        // A button may rebuild part of the page (a route removed): held weakly.
        std::vector<juce::Component::SafePointer<juce::Component>> controls;
        for (auto* control : focusableControls (pageComponent))
            controls.emplace_back (control);

        for (auto& safeControl : controls)
        {
            if (editor->getActivePage() != page || editor->getOverlay() != Editor::overlayNone)
                break; // a button took the editor elsewhere: the rest of this page is not reachable now
            // What earlier controls changed reaches the page first: it may hide, disable or remove this one.
            tessik::widgets::parameter_change_pump::deliverPending();
            auto* control = safeControl.getComponent();
            if (control == nullptr || ! control->isShowing() || ! control->isEnabled())
                continue; // an earlier control hid or disabled it (a mode that has no use for it)
            focusWindow();
            control->grabKeyboardFocus();
            if (! control->hasKeyboardFocus (false))
            {
                ADD_FAILURE() << "cannot take the focus: " << quarlow::test::pathOf (*control, pageComponent);
                continue;
            }
            const auto where = quarlow::test::pathOf (*control, pageComponent);

            if (auto* button = dynamic_cast<juce::Button*> (control))
            {
                for (auto key : { juce::KeyPress (juce::KeyPress::spaceKey), juce::KeyPress (juce::KeyPress::returnKey) })
                {
                    ClickCounter counter;
                    juce::Component::SafePointer<juce::Button> safe (button);
                    button->addListener (&counter);
                    EXPECT_TRUE (press (key)) << key.getTextDescription() << " not taken by " << where;
                    pumpMessagesUntil ([&] { return counter.clicks > 0; });
                    if (safe != nullptr)
                        button->removeListener (&counter);
                    EXPECT_EQ (counter.clicks, 1) << key.getTextDescription() << " does not operate " << where;
                    juce::PopupMenu::dismissAllActiveMenus();
                    // What the click changed reaches the page now, not at the pump's next tick that
                    // might fall between the next key and its click.
                    tessik::widgets::parameter_change_pump::deliverPending();
                    if (safe == nullptr || ! button->isShowing() || ! button->isEnabled() || editor->getOverlay() != Editor::overlayNone)
                        break;
                    // A dialog the button opened holds the keys until Escape dismisses it.
                    auto* focused = juce::Component::getCurrentlyFocusedComponent();
                    if (focused != nullptr && ! pageComponent.isParentOf (focused) && focused != button)
                    {
                        press (juce::KeyPress (juce::KeyPress::escapeKey));
                        break;
                    }
                    button->grabKeyboardFocus();
                }
            }
            else if (auto* slider = dynamic_cast<juce::Slider*> (control))
            {
                const double before = slider->getValue();
                const bool atTop = before >= slider->getMaximum();
                press (juce::KeyPress (atTop ? juce::KeyPress::downKey : juce::KeyPress::upKey));
                EXPECT_NE (slider->getValue(), before) << "arrow keys do not step " << where;
            }
            juce::PopupMenu::dismissAllActiveMenus();
            quarlow::test::pumpPostedMessages();
        }
        editor->closeSidePanel();
    }
}
} // namespace
