#pragma once

#include "FrameClock.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace tessik::widgets
{
// Drives a frame clock from the vertical blank of the window a component is on (while it is on
// one): the window repaints on the same frames, so that what a timer asks to repaint is painted
// in the same wake of the message loop.
class WindowFrameSource
{
public:
    explicit WindowFrameSource (juce::Component& component, FrameClock& clock = FrameClock::shared());

private:
    juce::VBlankAttachment attachment;
};
} // namespace tessik::widgets
