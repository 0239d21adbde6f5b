/*
 * Arms and disarms a timer by storing its interval and next due time and by joining or leaving its
 * clock.
 */
#include "FrameTimer.h"
#include "FrameClock.h"

#include <algorithm>

namespace tessik::widgets
{
FrameTimer::FrameTimer() noexcept : clock (FrameClock::shared())
{
}

FrameTimer::FrameTimer (FrameClock& c) noexcept : clock (c)
{
}

FrameTimer::~FrameTimer()
{
    stopTimer();
}

void FrameTimer::startTimer (int interval) noexcept
{
    start (std::max (1, interval));
}

void FrameTimer::startTimerHz (int ticksPerSecond) noexcept
{
    if (ticksPerSecond > 0)
        start (1000.0 / ticksPerSecond);
    else
        stopTimer();
}

void FrameTimer::start (double interval) noexcept
{
    intervalMs = interval;
    // This doubles as the running flag, so a fraction must not truncate to 0: 60 Hz stores 16 and
    // 2000 Hz stores 1, while intervalMs keeps 16.67 and 0.5.
    periodMs = std::max (1, (int) interval);
    dueMs = clock.now() + intervalMs;
    if (slot < 0)
        clock.add (*this);
}

void FrameTimer::stopTimer() noexcept
{
    if (periodMs <= 0)
        return;
    periodMs = 0;
    clock.remove (*this);
}
} // namespace tessik::widgets
