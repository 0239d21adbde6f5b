// The editor keeps its tooltip window, which polls the pointer, only while the pointer is over it.
#include "PageWindow.h"

#include "processor/QuarlowAudioProcessor.h"
#include "ui/Editor.h"
#include "ui/ScopedEnvironment.h"

namespace
{
using quarlow::test::pumpMessagesFor;
using quarlow::test::pumpMessagesUntil;

TEST (EditorTooltips, WindowExistsOnlyWhileThePointerIsOverTheEditor)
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
        EXPECT_TRUE (pumpMessagesUntil ([&] { return editor.hasTooltipWindow(); }, 1000)) << point.toString();
    }
    desktop.setMousePosition (outside);
    EXPECT_TRUE (pumpMessagesUntil ([&] { return ! editor.hasTooltipWindow(); }, 1000));

    // Turned off, none even with the pointer over the editor; turned on again, there it is.
    editor.setTooltipsEnabled (false);
    desktop.setMousePosition (editor.localPointToGlobal (juce::Point<int> (300, 300)));
    ASSERT_TRUE (pumpMessagesUntil ([&] { return editor.isMouseOver (true); }, 1000));
    pumpMessagesFor (50);
    EXPECT_FALSE (editor.hasTooltipWindow());
    editor.setTooltipsEnabled (true);
    EXPECT_TRUE (editor.hasTooltipWindow());
    editor.removeFromDesktop();
}
} // namespace
