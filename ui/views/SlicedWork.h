#pragma once

#include "tessik/widgets/FrameClock.h"
#include "tessik/widgets/FrameTimer.h"

#include <functional>

namespace quarlow::ui::views
{
// Work too long for one go on the message thread (reading thousands of preset files), done in
// slices of a few milliseconds: the first at once, then one on each frame of the clock until the
// work says it is done, which onFinished then hears. The window keeps painting and answering in
// between, and no thread is started. Message thread only.
class SlicedWork : private tessik::widgets::FrameTimer
{
public:
    // Does the work for about budgetMs; true when nothing is left.
    using Slice = std::function<bool (double budgetMs)>;

    SlicedWork (Slice slice, std::function<void()> onFinished,
                tessik::widgets::FrameClock& clock = tessik::widgets::FrameClock::shared());
    ~SlicedWork() override;

    // Runs the first slice now: true when that finished the work (onFinished is then not called);
    // otherwise the rest follows on the frames.
    bool run();
    bool isRunning() const noexcept { return isTimerRunning(); }

    // The slices' share of a 60 Hz frame, for all the process's sliced work together: the rest is
    // the window's. (The work itself decides how little a slice may do; see the library's.)
    static constexpr double sliceMs = 8.0;

private:
    bool runSlice();
    void timerCallback() override;

    Slice slice;
    std::function<void()> onFinished;
};
} // namespace quarlow::ui::views
