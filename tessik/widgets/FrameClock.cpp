#include "FrameClock.h"
#include "FrameTimer.h"

#include <juce_events/juce_events.h>

#include <algorithm>

namespace tessik::widgets
{
// The clock's own frames while no window drives it.
class FrameClock::Driver : private juce::Timer
{
public:
    explicit Driver (FrameClock& c) : clock (c) { startTimer (fallbackIntervalMs); }
    ~Driver() override { stopTimer(); }

    // A frame came from elsewhere: the next one of our own is due an interval from now.
    void pushBack() { startTimer (fallbackIntervalMs); }

private:
    void timerCallback() override { clock.frame(); }

    FrameClock& clock;
};

FrameClock::FrameClock() : timeSource ([] { return juce::Time::getMillisecondCounterHiRes(); }), drivesItself (true)
{
}

FrameClock::FrameClock (TimeSource nowSource) : timeSource (std::move (nowSource))
{
}

FrameClock::~FrameClock()
{
    for (auto* timer : timers)
        if (timer != nullptr)
            timer->slot = -1;
}

FrameClock& FrameClock::shared()
{
    // Never destroyed: timers of components that outlive static destruction still find it.
    static auto* instance = new FrameClock();
    return *instance;
}

double FrameClock::now() const
{
    return timeSource();
}

void FrameClock::frame()
{
    // A callback that runs a nested message loop gets no frames until it returns.
    if (ticking)
        return;
    if (driver != nullptr)
        driver->pushBack();

    const double t = now();
    ticking = true;
    for (size_t i = 0; i < timers.size(); ++i)
    {
        auto* timer = timers[i];
        if (timer == nullptr || timer->dueMs > t + earlyToleranceMs)
            continue;
        // Counted from when it was due, so that the rate holds on average; a timer that fell a whole
        // interval behind (a stalled loop) starts afresh instead of catching up in a burst.
        timer->dueMs += timer->intervalMs;
        if (timer->dueMs <= t + earlyToleranceMs)
            timer->dueMs = t + timer->intervalMs;
        timer->timerCallback(); // may stop or destroy itself or other timers, or start new ones
    }
    ticking = false;
    compact();
}

void FrameClock::add (FrameTimer& timer)
{
    timer.slot = static_cast<int> (timers.size());
    timers.push_back (&timer);
    ++running;
    driveItselfWhileNeeded();
}

void FrameClock::remove (FrameTimer& timer)
{
    if (timer.slot < 0)
        return;
    timers[(size_t) timer.slot] = nullptr;
    timer.slot = -1;
    --running;
    if (! ticking)
        compact();
    driveItselfWhileNeeded();
}

void FrameClock::compact()
{
    if (static_cast<int> (timers.size()) == running)
        return;
    timers.erase (std::remove (timers.begin(), timers.end(), nullptr), timers.end());
    for (size_t i = 0; i < timers.size(); ++i)
        timers[i]->slot = static_cast<int> (i);
}

void FrameClock::driveItselfWhileNeeded()
{
    if (! drivesItself)
        return;
    if (running > 0 && driver == nullptr)
        driver = std::make_unique<Driver> (*this);
    else if (running == 0)
        driver.reset();
}
} // namespace tessik::widgets
