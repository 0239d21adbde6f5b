#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace tessik::widgets
{
// Lets a custom display edit a parameter by dragging: begin on press, drag on move, end on release,
// all inside one host gesture. The owner fills in parameter, horizontal and pixelsPerUnit.
struct ParameterDrag
{
    juce::RangedAudioParameter* parameter = nullptr;
    int horizontal = 0;          // non-zero: the drag is horizontal (right is up)
    double pixelsPerUnit = 1.0;  // drag distance for the whole normalised range
    bool active = false;
    juce::Point<int> start;
    double startValue = 0.0;

    void begin (juce::Point<int> point);
    void drag (juce::Point<int> point);
    void end();
    // Values of 0 or below (and NaN) store 1.
    void setPixelsPerUnit (double pixels);
};
} // namespace tessik::widgets
