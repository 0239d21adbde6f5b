#include "SlicedWork.h"

namespace quarlow::ui::views
{
SlicedWork::SlicedWork (Slice s, std::function<void()> finished, tessik::widgets::FrameClock& clock)
    : tessik::widgets::FrameTimer (clock), slice (std::move (s)), onFinished (std::move (finished))
{
}

SlicedWork::~SlicedWork() = default;

bool SlicedWork::run()
{
    if (slice (sliceMs))
    {
        stopTimer();
        return true;
    }
    startTimer (1); // every frame
    return false;
}

void SlicedWork::timerCallback()
{
    if (! slice (sliceMs))
        return;
    stopTimer();
    if (onFinished)
        onFinished();
}
} // namespace quarlow::ui::views
