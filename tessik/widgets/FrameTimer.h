#pragma once

namespace tessik::widgets
{
class FrameClock;

// A message-thread timer in the shape of juce::Timer that ticks on the frames of a FrameClock:
// at its own rate on average, each tick on a common frame with every other timer due then.
// Start, stop and destroy it only on the message thread (its own callback included).
class FrameTimer
{
public:
    FrameTimer() noexcept;
    explicit FrameTimer (FrameClock& clock) noexcept;
    virtual ~FrameTimer();

    FrameTimer (const FrameTimer&) = delete;
    FrameTimer& operator= (const FrameTimer&) = delete;

    virtual void timerCallback() = 0;

    // (Re)starts the timer: its first tick comes one interval from now. A rate in hertz is kept
    // exactly (30 Hz on a 60 Hz display is every second frame, not now and then two in a row).
    void startTimer (int intervalMs) noexcept;
    void startTimerHz (int ticksPerSecond) noexcept;
    void stopTimer() noexcept;

    bool isTimerRunning() const noexcept { return periodMs > 0; }
    int getTimerInterval() const noexcept { return periodMs; }

private:
    friend class FrameClock;

    void start (double intervalMs) noexcept;

    FrameClock& clock;
    int periodMs = 0;
    double intervalMs = 0.0;
    double dueMs = 0.0;
    int slot = -1;
};
} // namespace tessik::widgets
