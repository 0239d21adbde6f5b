// The shared frame clock: every timer at its own rate on the clock's frames, safe against
// callbacks that start, stop or destroy timers, and driving itself when no window does.
#include "UiTestSupport.h"

#include "tessik/widgets/FrameClock.h"
#include "tessik/widgets/FrameTimer.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace
{
using tessik::widgets::FrameClock;
using tessik::widgets::FrameTimer;

struct ManualClock
{
    double now = 0.0;
    FrameClock clock { [this] { return now; } };

    // Frames at the given rate for the given time, each up to `jitterMs` late in a fixed pattern.
    void runFrames (double framesPerSecond, double seconds, double jitterMs = 0.0, const std::function<void (int)>& onFrame = {})
    {
        const double start = now;
        const int count = (int) (framesPerSecond * seconds);
        for (int i = 1; i <= count; ++i)
        {
            now = start + 1000.0 * i / framesPerSecond + jitterMs * ((i * 7) % 3) / 2.0;
            clock.frame();
            if (onFrame)
                onFrame (i);
        }
        now = start + 1000.0 * seconds;
    }
};

struct CountingTimer : FrameTimer
{
    using FrameTimer::FrameTimer;
    std::function<void()> onTick;
    std::vector<double> tickTimes;
    const double* now = nullptr;
    void timerCallback() override
    {
        tickTimes.push_back (now != nullptr ? *now : 0.0);
        if (onTick)
            onTick();
    }
};

TEST (FrameClock, TicksEachTimerAtItsOwnRateOnTheDisplaysFrames)
{
    struct Case
    {
        double framesPerSecond, jitterMs;
    };
    for (const auto c : { Case { 60.0, 0.0 }, Case { 60.0, 1.5 }, Case { 100.0, 0.0 }, Case { 144.0, 1.0 }, Case { 50.0, 0.0 } })
    {
        ManualClock manual;
        std::vector<std::unique_ptr<CountingTimer>> timers;
        const std::vector<int> rates { 60, 30, 24, 20, 15 };
        for (int hz : rates)
        {
            timers.push_back (std::make_unique<CountingTimer> (manual.clock));
            timers.back()->startTimerHz (hz);
        }
        manual.runFrames (c.framesPerSecond, 10.0, c.jitterMs);
        for (size_t i = 0; i < rates.size(); ++i)
        {
            // No rate above the frames' own: a 60 Hz timer on 50 Hz frames takes every frame.
            const double expected = std::min ((double) rates[i], c.framesPerSecond) * 10.0;
            EXPECT_NEAR ((double) timers[i]->tickTimes.size(), expected, 1.0)
                << rates[i] << " Hz on " << c.framesPerSecond << " Hz frames, jitter " << c.jitterMs;
        }
    }
}

TEST (FrameClock, KeepsAnEvenFrameRhythm)
{
    // On 60 Hz frames a 30 Hz timer takes every second frame, despite a frame's jitter, and a
    // 24 Hz one alternates two and three frames.
    ManualClock manual;
    CountingTimer thirty (manual.clock), twentyFour (manual.clock);
    std::vector<int> thirtyFrames, twentyFourFrames;
    thirty.onTick = [&] { thirtyFrames.push_back (0); };
    twentyFour.onTick = [&] { twentyFourFrames.push_back (0); };
    thirty.startTimerHz (30);
    twentyFour.startTimerHz (24);
    int frame = 0;
    manual.runFrames (60.0, 2.0, 1.5, [&] (int i)
    {
        frame = i;
        if (! thirtyFrames.empty() && thirtyFrames.back() == 0)
            thirtyFrames.back() = frame;
        if (! twentyFourFrames.empty() && twentyFourFrames.back() == 0)
            twentyFourFrames.back() = frame;
    });
    for (size_t i = 1; i < thirtyFrames.size(); ++i)
        EXPECT_EQ (thirtyFrames[i] - thirtyFrames[i - 1], 2) << "tick " << i;
    for (size_t i = 1; i < twentyFourFrames.size(); ++i)
    {
        const int gap = twentyFourFrames[i] - twentyFourFrames[i - 1];
        EXPECT_TRUE (gap == 2 || gap == 3) << "tick " << i << " after " << gap << " frames";
        if (i > 1) {
            EXPECT_NE (gap + (twentyFourFrames[i - 1] - twentyFourFrames[i - 2]), 4) << "two short gaps in a row at tick " << i;
        }
    }
}

TEST (FrameClock, TimerStartsAnIntervalAfterItIsStartedAndStopsAtOnce)
{
    ManualClock manual;
    CountingTimer timer (manual.clock);
    timer.now = &manual.now;
    manual.now = 1000.0;
    timer.startTimer (50);
    EXPECT_TRUE (timer.isTimerRunning());
    EXPECT_EQ (timer.getTimerInterval(), 50);
    EXPECT_EQ (manual.clock.runningTimerCount(), 1);

    manual.runFrames (100.0, 0.04);
    EXPECT_TRUE (timer.tickTimes.empty());
    manual.runFrames (100.0, 0.01);
    ASSERT_EQ (timer.tickTimes.size(), 1u);
    EXPECT_EQ (timer.tickTimes[0], 1050.0);

    timer.startTimer (50); // a restart counts from now again
    manual.runFrames (100.0, 0.04);
    EXPECT_EQ (timer.tickTimes.size(), 1u);

    timer.stopTimer();
    EXPECT_FALSE (timer.isTimerRunning());
    EXPECT_EQ (manual.clock.runningTimerCount(), 0);
    manual.runFrames (100.0, 0.5);
    EXPECT_EQ (timer.tickTimes.size(), 1u);
}

TEST (FrameClock, StalledLoopGivesOneTickNotABurst)
{
    ManualClock manual;
    CountingTimer timer (manual.clock);
    timer.startTimerHz (30);
    manual.runFrames (60.0, 1.0);
    const auto before = timer.tickTimes.size();
    manual.now += 2000.0; // a modal dialog held the message loop
    manual.clock.frame();
    EXPECT_EQ (timer.tickTimes.size(), before + 1);
    manual.runFrames (60.0, 1.0);
    EXPECT_NEAR ((double) timer.tickTimes.size(), (double) before + 31.0, 1.0);
}

TEST (FrameClock, CallbacksMayStopStartOrDestroyTimersDuringAFrame)
{
    ManualClock manual;
    auto first = std::make_unique<CountingTimer> (manual.clock);
    auto second = std::make_unique<CountingTimer> (manual.clock);
    auto third = std::make_unique<CountingTimer> (manual.clock);
    CountingTimer late (manual.clock);
    CountingTimer selfStopping (manual.clock);

    // On its first tick the first timer destroys the second (due on the same frame), stops
    // itself, and starts a timer that must not tick before its own interval.
    first->onTick = [&]
    {
        second.reset();
        first->stopTimer();
        late.startTimer (10);
    };
    selfStopping.onTick = [&] { selfStopping.stopTimer(); };
    for (auto* t : { first.get(), second.get(), third.get(), &selfStopping })
        t->startTimer (10);

    manual.now = 10.0;
    manual.clock.frame();
    EXPECT_EQ (first->tickTimes.size(), 1u);
    EXPECT_EQ (second, nullptr);
    EXPECT_EQ (third->tickTimes.size(), 1u);
    EXPECT_EQ (selfStopping.tickTimes.size(), 1u);
    EXPECT_TRUE (late.tickTimes.empty());
    EXPECT_EQ (manual.clock.runningTimerCount(), 2); // third and late

    // A timer destroyed by its own callback.
    third->onTick = [&] { third.reset(); };
    manual.now = 20.0;
    manual.clock.frame();
    EXPECT_EQ (third, nullptr);
    EXPECT_EQ (late.tickTimes.size(), 1u);
    EXPECT_EQ (manual.clock.runningTimerCount(), 1);
    EXPECT_EQ (first->tickTimes.size(), 1u);
    EXPECT_EQ (selfStopping.tickTimes.size(), 1u);
}

TEST (FrameClock, SharedClockDrivesItselfWithoutAWindow)
{
    const int runningBefore = FrameClock::shared().runningTimerCount();
    CountingTimer timer; // on the shared clock
    int ticks = 0;
    timer.onTick = [&] { ++ticks; };
    timer.startTimerHz (30);
    EXPECT_TRUE (quarlow::test::pumpMessagesUntil ([&] { return ticks >= 3; }));
    timer.stopTimer();
    EXPECT_EQ (FrameClock::shared().runningTimerCount(), runningBefore);
}
} // namespace
