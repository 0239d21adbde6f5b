#pragma once

#include "tessik/widgets/FrameTimer.h"

class QuarlowAudioProcessor;

namespace quarlow::ui
{
// Runs the processor's 30 Hz controller tick on the editor's frames for as long as it lives, so
// that the processor's own timer rests and the process wakes once per frame for both.
class ProcessorFrameTick : private tessik::widgets::FrameTimer
{
public:
    explicit ProcessorFrameTick (QuarlowAudioProcessor& processor);
    ~ProcessorFrameTick() override;

private:
    void timerCallback() override;

    QuarlowAudioProcessor& processor;
};
} // namespace quarlow::ui
