// The preset browser in an open editor, used with the mouse and the keys: a clicked result or
// category keeps the keyboard in the browser, so Return loads the result chosen (after the
// unsaved-changes question when the sound was changed) and Space closes nothing. Skipped without
// $DISPLAY.
#include "EditorOnDesktop.h"
#include "support/UndoHistory.h"
#include "ui/ComponentSearch.h"
#include "tessik/widgets/ConfirmDialog.h"
#include "ui/views/BrowseViewImpl.h"

namespace
{
using quarlow::ui::Editor;
using quarlow::test::pumpMessagesUntil;
namespace ConfirmDialog = tessik::widgets::ConfirmDialog;

class BrowserKeysOnScreen : public quarlow::test::EditorOnDesktop
{
protected:
    void SetUp() override
    {
        EditorOnDesktop::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        user.click (editor->getHeader().getNavigator().getBrowseButton());
        ASSERT_EQ (editor->getOverlay(), Editor::overlayBrowser);
        browser = dynamic_cast<quarlow::ui::views::BrowseView*> (editor->getOverlayComponent (Editor::overlayBrowser));
        ASSERT_NE (browser, nullptr);
    }

    quarlow::ui::views::BrowseView::Impl& impl() { return browser->getImpl(); }

    // The centre of result row n as the list draws it (rows of 76 below the 88-pixel header band).
    juce::Point<float> resultRow (int n)
    {
        return { (float) impl().getResults().getWidth() * 0.5f, 88.0f + 76.0f * (float) n + 38.0f };
    }

    // A result after the first that is not the sound already loaded.
    int otherResult()
    {
        const auto& results = impl().getModel().results();
        for (int n = 1; n < (int) results.size() && n < 6; ++n)
            if (results[(size_t) n]->available && results[(size_t) n]->xml != impl().loadedPresetKey())
                return n;
        return -1;
    }

    juce::String keyOf (int n) { return impl().getModel().results()[(size_t) n]->xml; }

    // The search field as the browser has it now: the browser makes a new one each time it
    // shows, so a test looks it up rather than keep it.
    quarlow::ui::views::SearchEditor& searchField() { return impl().getSearchField(); }
    int selectedResult() { return impl().getModel().getSelectedResult(); }

    // Keys typed now go to the search field (its window has heard of the focus) and the results
    // are filtered by what the field shows: the field tells of its text through the message loop.
    bool keysReachTheSearch()
    {
        return user.keysReach (
            [this]
            {
                return browser->isShowing() && searchField().hasKeyboardFocus (false)
                       && impl().getModel().getSearchText() == searchField().getText();
            });
    }

    // Up and Down typed in the search field, each once the one before has moved the selection.
    void stepThroughResults (std::initializer_list<std::pair<int, int>> keysAndSelection)
    {
        for (const auto& [keyCode, selection] : keysAndSelection)
        {
            ASSERT_TRUE (keysReachTheSearch()) << "the keys left the search";
            user.key (keyCode);
            ASSERT_TRUE (pumpMessagesUntil ([&] { return selectedResult() == selection; }))
                << "selected " << selectedResult() << " instead of " << selection;
        }
    }

    quarlow::ui::views::BrowseView* browser = nullptr;
};

TEST_F (BrowserKeysOnScreen, AClickedResultKeepsTheKeysSpaceClosesNothingReturnLoads)
{
    const int n = otherResult();
    ASSERT_GT (n, 0);
    const auto key = keyOf (n);
    const auto sourceBefore = processor.getPresetSource();

    user.click (impl().getResults(), resultRow (n));
    EXPECT_EQ (impl().getModel().getSelectedResult(), n);
    EXPECT_TRUE (impl().getResults().hasKeyboardFocus (false));

    user.key (juce::KeyPress::spaceKey);
    EXPECT_EQ (editor->getOverlay(), Editor::overlayBrowser) << "Space is no key of the browser's";
    EXPECT_TRUE (browser->isShowing());
    EXPECT_EQ (processor.getPresetSource(), sourceBefore);
    EXPECT_EQ (impl().getModel().getSelectedResult(), n);

    user.key (juce::KeyPress::returnKey);
    EXPECT_TRUE (pumpMessagesUntil ([&] { return editor->getOverlay() == Editor::overlayNone; }));
    EXPECT_EQ (impl().loadedPresetKey(), key);
    EXPECT_FALSE (browser->isVisible());
}

TEST_F (BrowserKeysOnScreen, ReturnOnAChangedSoundAsksFirstAndLoadsOnDiscard)
{
    quarlow::test::gesture (processor, "filterCutoff", { 480.0f });
    ASSERT_TRUE (pumpMessagesUntil ([this] { return processor.presetDirty.load(); }));
    const int n = otherResult();
    ASSERT_GT (n, 0);
    const auto key = keyOf (n);
    const auto sourceBefore = processor.getPresetSource();

    user.click (impl().getResults(), resultRow (n));
    user.key (juce::KeyPress::returnKey);
    ASSERT_EQ (ConfirmDialog::numOpen(), 1) << "the unsaved-changes question";
    EXPECT_EQ (processor.getPresetSource(), sourceBefore);

    auto* discard = quarlow::test::findButton (window, "Discard");
    ASSERT_NE (discard, nullptr);
    user.click (*discard);
    ASSERT_TRUE (pumpMessagesUntil ([] { return ConfirmDialog::numOpen() == 0; }));
    EXPECT_EQ (impl().loadedPresetKey(), key);
    EXPECT_EQ (editor->getOverlay(), Editor::overlayNone);
}

TEST_F (BrowserKeysOnScreen, AClickedCategoryKeepsTheKeysForTheResults)
{
    auto& rail = impl().getRail();
    // Another category with a few presets in it, on the rail's first screen.
    int row = -1;
    for (int r = 0; r < (int) rail.getItems().size() && r < 8 && row < 0; ++r)
        if (r != rail.getSelectedRow() && rail.getItems()[(size_t) r].count >= 2)
            row = r;
    ASSERT_GE (row, 0);
    // Rows of 48 below the rail's 88-pixel header band.
    user.click (rail, { (float) rail.getWidth() * 0.5f, 88.0f + 48.0f * (float) row + 24.0f });
    EXPECT_EQ (rail.getSelectedRow(), row);
    EXPECT_TRUE (rail.hasKeyboardFocus (false));

    user.key (juce::KeyPress::downKey);
    const int n = impl().getModel().getSelectedResult();
    ASSERT_GE (n, 0);
    const auto key = keyOf (n);
    if (key == impl().loadedPresetKey())
        GTEST_SKIP() << "the category's second result is the sound loaded";
    user.key (juce::KeyPress::returnKey);
    EXPECT_TRUE (pumpMessagesUntil ([&] { return editor->getOverlay() == Editor::overlayNone; }));
    EXPECT_EQ (impl().loadedPresetKey(), key);
}
// BROWSE opens the browser with the keys in its search field: letters typed at once search, Up
// and Down step through what they found, Return loads it.
TEST_F (BrowserKeysOnScreen, BrowseOpensWithTheKeysInTheSearchField)
{
    ASSERT_TRUE (keysReachTheSearch()) << "the keys are not in the search";

    user.type ("bass");
    ASSERT_TRUE (pumpMessagesUntil ([this] { return impl().getModel().getSearchText() == "bass"; }));
    EXPECT_EQ (searchField().getText(), "bass");
    ASSERT_GE (impl().getModel().results().size(), 3u) << "a search that leaves a few results";
    ASSERT_EQ (selectedResult(), 0);

    ASSERT_NO_FATAL_FAILURE (
        stepThroughResults ({ { juce::KeyPress::downKey, 1 }, { juce::KeyPress::downKey, 2 }, { juce::KeyPress::upKey, 1 } }));
    EXPECT_TRUE (searchField().hasKeyboardFocus (false));
    const auto key = keyOf (1);
    if (key == impl().loadedPresetKey())
        GTEST_SKIP() << "the second result is the sound loaded";

    ASSERT_TRUE (keysReachTheSearch());
    user.key (juce::KeyPress::returnKey);
    EXPECT_TRUE (pumpMessagesUntil ([&] { return impl().loadedPresetKey() == key; }));
    EXPECT_EQ (editor->getOverlay(), Editor::overlayNone);
}

// Typing in the search field, the user steps through the results with Up and Down without
// leaving it, Escape clears the search, and Escape on the empty field closes the browser.
TEST_F (BrowserKeysOnScreen, TheSearchFieldStepsThroughTheResultsAndEscapeClearsBeforeItCloses)
{
    user.click (searchField());
    ASSERT_TRUE (keysReachTheSearch()) << "a click in the search leaves the keys there";
    user.type ("a");
    ASSERT_TRUE (pumpMessagesUntil ([this] { return impl().getModel().getSearchText() == "a"; }));
    ASSERT_GE (impl().getModel().results().size(), 3u) << "a search that leaves a few results";
    ASSERT_EQ (selectedResult(), 0);

    ASSERT_NO_FATAL_FAILURE (
        stepThroughResults ({ { juce::KeyPress::downKey, 1 }, { juce::KeyPress::downKey, 2 }, { juce::KeyPress::upKey, 1 } }));
    EXPECT_TRUE (searchField().hasKeyboardFocus (false)) << "the keys leave the typing where it is";
    EXPECT_EQ (searchField().getText(), "a");

    ASSERT_TRUE (keysReachTheSearch());
    user.key (juce::KeyPress::escapeKey);
    ASSERT_TRUE (pumpMessagesUntil ([this] { return impl().getModel().getSearchText().isEmpty(); }));
    ASSERT_EQ (editor->getOverlay(), Editor::overlayBrowser) << "the first Escape only clears the search";
    ASSERT_TRUE (browser->isShowing());
    EXPECT_EQ (searchField().getText(), "");

    ASSERT_TRUE (keysReachTheSearch()) << "the keys stay in the cleared search";
    user.key (juce::KeyPress::escapeKey);
    EXPECT_TRUE (pumpMessagesUntil ([this] { return editor->getOverlay() == Editor::overlayNone; }));
    EXPECT_FALSE (browser->isVisible());
}
} // namespace
