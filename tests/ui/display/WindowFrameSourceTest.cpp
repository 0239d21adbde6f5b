// A window's display frames drive a frame clock while the window is on the desktop, and only then.
#include "PageWindow.h"

#include "tessik/widgets/FrameClock.h"
#include "tessik/widgets/FrameTimer.h"
#include "tessik/widgets/WindowFrameSource.h"

namespace
{
using quarlow::test::pumpMessagesUntil;

struct TickCounter : tessik::widgets::FrameTimer
{
    using FrameTimer::FrameTimer;
    int ticks = 0;
    void timerCallback() override { ++ticks; }
};

TEST (WindowFrameSource, DrivesTheClockFromTheWindowsFramesWhileOnTheDesktop)
{
    if (! quarlow::test::hasDisplay())
        GTEST_SKIP() << "needs a display";
    // A clock that never drives itself: only the window's frames tick it.
    tessik::widgets::FrameClock clock ([] { return juce::Time::getMillisecondCounterHiRes(); });
    TickCounter timer (clock);
    timer.startTimerHz (30);

    auto window = std::make_unique<quarlow::test::PageWindow>();
    tessik::widgets::WindowFrameSource source (window->page, clock);
    EXPECT_TRUE (pumpMessagesUntil ([&] { return timer.ticks >= 3; }));

    window->removeFromDesktop();
    quarlow::test::catchUp();
    const int held = timer.ticks;
    // Frames of another window go by meanwhile: the display did make frames.
    quarlow::test::PageWindow other;
    int otherFrames = 0;
    const juce::VBlankAttachment frames (&other.page, [&otherFrames] { ++otherFrames; });
    ASSERT_TRUE (pumpMessagesUntil ([&] { return otherFrames >= 5; }));
    EXPECT_EQ (timer.ticks, held) << "no window, no frames";

    window->addToDesktop (0);
    EXPECT_TRUE (pumpMessagesUntil ([&] { return timer.ticks >= held + 3; })) << "a new window drives it again";
}
} // namespace
