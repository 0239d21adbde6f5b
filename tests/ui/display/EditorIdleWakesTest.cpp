// What wakes an idle editor: its tooltip window, which polls the pointer, exists only while the
// pointer is over the editor, and its window's frames come at a display rate, never the
// framework's 100 Hz stand-in for a display that reports none.
#include "PageWindow.h"
#include "ui/ComponentSearch.h"

#include "processor/QuarlowAudioProcessor.h"
#include "ui/Editor.h"
#include "ui/ScopedEnvironment.h"

#include <cmath>

namespace
{
using quarlow::test::pumpMessagesFor;
using quarlow::test::pumpMessagesUntil;

TEST (EditorIdleWakes, TooltipWindowExistsOnlyWhileThePointerIsOverTheEditor)
{
    if (! quarlow::test::displayAvailable())
        GTEST_SKIP() << "needs a display";
    quarlow::test::ScopedSettingsFolder folder;
    QuarlowAudioProcessor processor;
    quarlow::ui::Editor editor (processor);
    editor.setDisplayScale (0.75f);
    editor.setTopLeftPosition (0, 0);
    auto& desktop = juce::Desktop::getInstance();
    const auto outside = desktop.getDisplays().getPrimaryDisplay()->totalArea.getBottomRight() - juce::Point<int> (5, 5);
    desktop.setMousePosition (outside);
    editor.addToDesktop (juce::ComponentPeer::windowIsTemporary);
    editor.setVisible (true);
    ASSERT_TRUE (pumpMessagesUntil ([&] { return editor.isShowing(); }));
    pumpMessagesFor (100);
    EXPECT_FALSE (editor.hasTooltipWindow());

    // Into the editor, across its controls, and out again.
    for (const auto point : { juce::Point<int> (200, 200), juce::Point<int> (400, 300), juce::Point<int> (600, 150) })
    {
        desktop.setMousePosition (editor.localPointToGlobal (point));
        EXPECT_TRUE (pumpMessagesUntil ([&] { return editor.hasTooltipWindow(); }, 3000)) << point.toString();
    }
    desktop.setMousePosition (outside);
    EXPECT_TRUE (pumpMessagesUntil ([&] { return ! editor.hasTooltipWindow(); }, 3000));

    // Turned off, none even with the pointer over the editor; turned on again, there it is.
    editor.setTooltipsEnabled (false);
    desktop.setMousePosition (editor.localPointToGlobal (juce::Point<int> (300, 300)));
    ASSERT_TRUE (pumpMessagesUntil ([&] { return editor.isMouseOver (true); }, 3000));
    pumpMessagesFor (50);
    EXPECT_FALSE (editor.hasTooltipWindow());
    editor.setTooltipsEnabled (true);
    EXPECT_TRUE (editor.hasTooltipWindow());
    editor.removeFromDesktop();
}

TEST (EditorIdleWakes, EveryDisplayHasARefreshRateOnceAnEditorOpens)
{
    if (! quarlow::test::displayAvailable())
        GTEST_SKIP() << "needs a display";
    quarlow::test::ScopedSettingsFolder folder;
    QuarlowAudioProcessor processor;
    quarlow::ui::Editor editor (processor);
    const auto& displays = juce::Desktop::getInstance().getDisplays().displays;
    ASSERT_FALSE (displays.isEmpty());
    for (const auto& display : displays)
    {
        ASSERT_TRUE (display.verticalFrequencyHz.has_value());
        EXPECT_TRUE (std::isfinite (*display.verticalFrequencyHz) && *display.verticalFrequencyHz > 0.0) << *display.verticalFrequencyHz;
    }
}

TEST (EditorIdleWakes, NoTextEditorExistsWhileNoOverlayShows)
{
    // Every text editor has the desktop query the pointer ten times a second.
    quarlow::test::ScopedSettingsFolder folder;
    QuarlowAudioProcessor processor;
    quarlow::ui::Editor editor (processor);
    EXPECT_TRUE (quarlow::test::findAll<juce::TextEditor> (editor).empty());
    editor.showOverlay (quarlow::ui::Editor::overlayBrowser);
    EXPECT_EQ (quarlow::test::findAll<juce::TextEditor> (editor).size(), 1u) << "the browser's search field";
    editor.closeSidePanel();
    EXPECT_TRUE (quarlow::test::findAll<juce::TextEditor> (editor).empty());
}
} // namespace
