// A settings file that cannot be written is told once, by an editor the user sees: a hidden editor
// (another instance's, a window not showing) that saves first leaves the notice to the next
// editor on screen. Skipped without $DISPLAY.
#include "ui/EditorToasts.h"
#include "ui/FocusedWindow.h"
#include "ui/SettingsWriteFailureCases.h"
#include "ui/UiTestSupport.h"
#include "processor/QuarlowAudioProcessor.h"
#include "ui/Editor.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
using quarlow::test::pumpMessagesUntil;
using quarlow::test::toastsSaying;
using quarlow::ui::Editor;

TEST (SettingsNoticeOnScreen, AHiddenEditorThatSavesFirstLeavesTheNoticeToOneOnScreen)
{
    if (! quarlow::test::hasDisplay())
        GTEST_SKIP() << "needs a display ($DISPLAY is not set)";

    quarlow::test::ScopedSettingsFolder folder;
    quarlow::test::forEachSettingsWriteFailure (folder.getFolder(), [] (const quarlow::test::SettingsWriteFailureCase& c, const juce::File&, auto&)
    {
        QuarlowAudioProcessor hiddenProcessor, shownProcessor;
        auto hidden = std::make_unique<Editor> (hiddenProcessor); // sized, in no window
        for (auto page : { quarlow::ui::pageEffects, quarlow::ui::pagePattern, quarlow::ui::pageMatrix })
            hidden->showPage (page); // each saves
        EXPECT_EQ (toastsSaying (*hidden, c.notice), 0);

        juce::Component window;
        auto shown = std::make_unique<Editor> (shownProcessor);
        window.addAndMakeVisible (*shown);
        ASSERT_TRUE (quarlow::test::showFocusedWindow (window, 1600, 1000));
        EXPECT_TRUE (pumpMessagesUntil ([&] { return toastsSaying (*shown, c.notice) == 1; }, 15000))
            << "the editor on screen tells it";
        shown->showPage (quarlow::ui::pageSound); // saves again
        EXPECT_EQ (toastsSaying (*shown, c.notice), 1) << "once";
        EXPECT_EQ (toastsSaying (*hidden, c.notice), 0) << "nor by the hidden one's timer meanwhile";

        shown.reset();
        window.removeFromDesktop();
        pumpMessagesUntil ([] { return false; }, 20);
    });
}
} // namespace
