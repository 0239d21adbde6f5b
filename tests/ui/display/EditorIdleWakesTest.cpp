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
using quarlow::test::pumpMessagesUntil;

// An editor in a window at the top left of the screen, the pointer away from it.
class EditorOnScreen : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (! quarlow::test::hasDisplay())
            GTEST_SKIP() << "needs a display";
        outside = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->totalArea.getBottomRight() - juce::Point<int> (5, 5);
        editor.setDisplayScale (0.75f);
        editor.setTopLeftPosition (0, 0);
        movePointer (outside);
        editor.addToDesktop (juce::ComponentPeer::windowIsTemporary);
        editor.setVisible (true);
        ASSERT_TRUE (pumpMessagesUntil ([&] { return editor.isShowing(); }));
        quarlow::test::catchUp();
    }

    void TearDown() override
    {
        if (editor.isOnDesktop())
            editor.removeFromDesktop();
    }

    // Moves the pointer, then asks the display server where it is: the events of the move come
    // back before the answer and are read with it, so none is left on the socket to wake the loop.
    static void movePointer (juce::Point<int> position)
    {
        auto& desktop = juce::Desktop::getInstance();
        desktop.setMousePosition (position);
        ASSERT_EQ (desktop.getMousePosition(), position);
    }

    quarlow::test::ScopedSettingsFolder folder;
    QuarlowAudioProcessor processor;
    quarlow::ui::Editor editor { processor };
    juce::Point<int> outside; // a corner of the screen, set once a display is known to be there
};

using EditorIdleWakesOnScreen = EditorOnScreen;

TEST_F (EditorIdleWakesOnScreen, TooltipWindowExistsOnlyWhileThePointerIsOverTheEditor)
{
    EXPECT_FALSE (editor.hasTooltipWindow());

    // Into the editor, across its controls, and out again.
    for (const auto point : { juce::Point<int> (200, 200), juce::Point<int> (400, 300), juce::Point<int> (600, 150) })
    {
        movePointer (editor.localPointToGlobal (point));
        EXPECT_TRUE (pumpMessagesUntil ([&] { return editor.hasTooltipWindow(); })) << point.toString();
    }
    movePointer (outside);
    EXPECT_TRUE (pumpMessagesUntil ([&] { return ! editor.hasTooltipWindow(); }));

    // Turned off, none even with the pointer over the editor; turned on again, there it is.
    editor.setTooltipsEnabled (false);
    movePointer (editor.localPointToGlobal (juce::Point<int> (300, 300)));
    ASSERT_TRUE (pumpMessagesUntil ([&] { return editor.isMouseOver (true); }));
    quarlow::test::catchUp();
    EXPECT_FALSE (editor.hasTooltipWindow());
    editor.setTooltipsEnabled (true);
    EXPECT_TRUE (editor.hasTooltipWindow());
}

// The message loop wakes only for data on the display connection's socket: events already read
// with the answer to a question (as movePointer asks one) must reach the editor all the same, or a
// pointer that left the window stays inside for it and its tooltip window polls on.
TEST_F (EditorIdleWakesOnScreen, PointerCrossingsAlreadyReadFromTheConnectionReachTheEditor)
{
    // Each crossing a few times over: a leftover event from the window's mapping could otherwise
    // wake the loop once by chance.
    for (int round = 0; round < 3; ++round)
    {
        movePointer (editor.localPointToGlobal (juce::Point<int> (300 + 50 * round, 200)));
        EXPECT_TRUE (pumpMessagesUntil ([&] { return editor.isMouseOver (true) && editor.hasTooltipWindow(); })) << "in, round " << round;
        movePointer (outside);
        EXPECT_TRUE (pumpMessagesUntil ([&] { return ! editor.isMouseOver (true) && ! editor.hasTooltipWindow(); })) << "out, round " << round;
    }
}

TEST (EditorIdleWakes, EveryDisplayHasARefreshRateOnceAnEditorOpens)
{
    if (! quarlow::test::hasDisplay())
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

TEST (EditorIdleWakes, LearntControllersReachTheHostOnAWindowAndAfterLeavingIt)
{
    // The editor runs the processor's controller tick on its window's frames; without a window
    // (never shown, or taken off the desktop while alive) the clock must go on by itself.
    if (! quarlow::test::hasDisplay())
        GTEST_SKIP() << "needs a display";
    quarlow::test::ScopedSettingsFolder folder;
    QuarlowAudioProcessor processor;
    processor.prepareToPlay (48000.0, 256);
    quarlow::ui::Editor editor (processor);
    processor.beginMidiLearn ("filterReso");
    juce::AudioBuffer<float> buffer (2, 256);
    const auto reaches = [&] (int value) {
        juce::MidiBuffer midi;
        midi.addEvent (juce::MidiMessage::controllerEvent (1, 20, value), 0);
        processor.processBlock (buffer, midi);
        const float expected = (float) value / 127.0f;
        return pumpMessagesUntil ([&] { return std::abs (processor.apvts.getParameter ("filterReso")->getValue() - expected) < 1.0e-5f; });
    };
    EXPECT_TRUE (reaches (20)) << "never shown";
    editor.addToDesktop (juce::ComponentPeer::windowIsTemporary);
    editor.setVisible (true);
    ASSERT_TRUE (pumpMessagesUntil ([&] { return editor.isShowing(); }));
    EXPECT_TRUE (reaches (60)) << "on a window";
    // Hidden first, as hosts take an editor off their window: the framework's OpenGL attachment
    // lets its child window go on the hiding, but never hears of a window taken away under a
    // showing editor, and the display's later events for that child then reach a deleted window.
    editor.setVisible (false);
    editor.removeFromDesktop();
    EXPECT_TRUE (reaches (100)) << "taken off the desktop";
    EXPECT_FALSE (processor.isTickingItself());
    processor.releaseResources();
}
} // namespace
