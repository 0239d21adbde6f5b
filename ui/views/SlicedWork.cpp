#include "SlicedWork.h"

#include <juce_core/juce_core.h>

#include <algorithm>

namespace quarlow::ui::views
{
namespace
{
// The slices of every SlicedWork in the process share one budget per frame: the header's scan and
// the browser's, running together, still leave the window the rest of the frame.
struct FrameShare
{
    double windowStartMs = -1.0e9;
    double spentMs = 0.0;
};

FrameShare& frameShare()
{
    static FrameShare share;
    return share;
}

constexpr double frameWindowMs = 2.0 * SlicedWork::sliceMs;
} // namespace

bool SlicedWork::runSlice()
{
    auto& share = frameShare();
    const auto start = juce::Time::getMillisecondCounterHiRes();
    if (start - share.windowStartMs >= frameWindowMs)
        share = { start, 0.0 };
    const bool done = slice (std::max (0.0, sliceMs - share.spentMs));
    share.spentMs += juce::Time::getMillisecondCounterHiRes() - start;
    return done;
}

SlicedWork::SlicedWork (Slice s, std::function<void()> finished, tessik::widgets::FrameClock& clock)
    : tessik::widgets::FrameTimer (clock), slice (std::move (s)), onFinished (std::move (finished))
{
}

SlicedWork::~SlicedWork() = default;

bool SlicedWork::run()
{
    if (runSlice())
    {
        stopTimer();
        return true;
    }
    startTimer (1); // every frame
    return false;
}

void SlicedWork::timerCallback()
{
    if (! runSlice())
        return;
    stopTimer();
    if (onFinished)
        onFinished();
}
} // namespace quarlow::ui::views
