#pragma once

#include <functional>
#include <memory>
#include <vector>

namespace tessik::widgets
{
class FrameTimer;

// One clock for every animation and poll of the editor: it ticks each running FrameTimer at that
// timer's own rate, but only on common frames, so that the process wakes once per frame instead of
// once per timer. A window's vertical blank drives it (see WindowFrameSource): timers then tick in
// the same wake in which the window paints what they asked to repaint. Without a window it drives
// itself from one message-thread timer. Message thread only.
class FrameClock
{
public:
    using TimeSource = std::function<double()>;

    // A clock on the framework's high-resolution millisecond counter that drives itself while any
    // of its timers runs and no window's frames arrive.
    FrameClock();

    // A clock on the given millisecond time that only frame() drives (tests).
    explicit FrameClock (TimeSource now);

    ~FrameClock();

    // The clock every FrameTimer uses unless given another.
    static FrameClock& shared();

    // Ticks every running timer due by now (or a little later: see earlyToleranceMs).
    void frame();

    int runningTimerCount() const noexcept { return running; }

    // A timer due this much after a frame still ticks on it: display frames jitter by a
    // millisecond or two, and a 30 Hz timer on a 60 Hz display should take every second frame,
    // not now the second and now the third.
    static constexpr double earlyToleranceMs = 4.0;

    // The clock's own frame interval when no window's frames drive it. Longer than a display's
    // frame: each window frame pushes it back, so that while a window drives the clock its own
    // timer never fires.
    static constexpr int fallbackIntervalMs = 20;

private:
    friend class FrameTimer;

    double now() const;
    void add (FrameTimer& timer);
    void remove (FrameTimer& timer);
    void compact();
    void driveItselfWhileNeeded();

    class Driver;
    TimeSource timeSource;
    bool drivesItself = false;
    std::unique_ptr<Driver> driver;
    std::vector<FrameTimer*> timers;
    int running = 0;
    bool ticking = false;
};
} // namespace tessik::widgets
