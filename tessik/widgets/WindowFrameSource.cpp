/*
 * Calls the given clock's frame from a vertical blank attachment on the component.
 */
#include "WindowFrameSource.h"

namespace tessik::widgets
{
WindowFrameSource::WindowFrameSource (juce::Component& component, FrameClock& clock)
    : attachment (&component, [&clock] { clock.frame(); })
{
}
} // namespace tessik::widgets
