// The footer's page tabs clicked in an open editor: the page asked for is the page in view, with
// no overlay left over it. Skipped without $DISPLAY.
#include "EditorOnDesktop.h"

namespace
{
using quarlow::ui::Editor;

class PageTabsOnScreen : public quarlow::test::EditorOnDesktop
{
};

TEST_F (PageTabsOnScreen, ATabClosesTheOverlayThenShowsItsPage)
{
    struct Case
    {
        const char* name;
        Editor::OverlayKind overlay;
        quarlow::ui::MainPage tab;
    };
    const Case cases[] = { { "browser, then FX", Editor::overlayBrowser, quarlow::ui::pageEffects },
                           { "help, then MATRIX", Editor::overlayHelp, quarlow::ui::pageMatrix },
                           { "settings, then PERFORM", Editor::overlaySettings, quarlow::ui::pagePerform },
                           { "browser, then the page already shown", Editor::overlayBrowser, quarlow::ui::pagePerform } };
    auto& footer = editor->getFooter();
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Opened as the user opens them: BROWSE in the header, help in the footer.
        if (c.overlay == Editor::overlayBrowser)
            user.click (editor->getHeader().getNavigator().getBrowseButton());
        else if (c.overlay == Editor::overlayHelp)
            user.click (footer.getHelpButton());
        else
            editor->showOverlay (c.overlay);
        ASSERT_EQ (editor->getOverlay(), c.overlay);
        auto* overlay = editor->getOverlayComponent (c.overlay);
        ASSERT_TRUE (overlay->isShowing());

        user.click (footer.tabForPage (c.tab));

        EXPECT_EQ (editor->getOverlay(), Editor::overlayNone);
        EXPECT_FALSE (overlay->isVisible());
        EXPECT_EQ (editor->getActivePage(), c.tab);
        EXPECT_TRUE (page (c.tab)->isShowing());
        EXPECT_TRUE (footer.tabForPage (c.tab).getToggleState());
        // The keyboard is with what the user sees, not with the panel gone.
        auto* focused = juce::Component::getCurrentlyFocusedComponent();
        EXPECT_TRUE (focused != nullptr && ! overlay->isParentOf (focused) && focused != overlay);
    }
}
} // namespace
