/*
 * Ties the controller ticks to this object's lifetime: they are claimed before the timer starts
 * and handed back only after it has stopped.
 */
#include "ProcessorFrameTick.h"

#include "processor/QuarlowAudioProcessor.h"

namespace quarlow::ui
{
ProcessorFrameTick::ProcessorFrameTick (QuarlowAudioProcessor& p) : processor (p)
{
    processor.beginTicksFromEditor();
    startTimerHz (QuarlowAudioProcessor::controllerTickHz);
}

ProcessorFrameTick::~ProcessorFrameTick()
{
    stopTimer();
    processor.endTicksFromEditor();
}

void ProcessorFrameTick::timerCallback()
{
    processor.passControllerValuesToHost();
}
} // namespace quarlow::ui
