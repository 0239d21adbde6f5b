#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <memory>
#include <vector>

class QuarlowAudioProcessor;

namespace quarlow::ui::widgets
{
// Tells a user's edit in this editor from every other change: a parameter changed while a change gesture that was
// opened on the message thread is open gets marked. Loads, undo, host automation and MIDI learn open no such
// gesture, so what they write is never marked; neither is what changes while the processor restores a state (an
// A/B recall opens gestures on the message thread for the host's sake). Marks are taken (cleared) by the reader on
// the message thread.
class UserGestureMarks : private juce::AudioProcessorParameter::Listener
{
public:
    UserGestureMarks (QuarlowAudioProcessor& processor, const juce::StringArray& parameterIds);
    ~UserGestureMarks() override;

    // True once per marked change of the id; clears the mark.
    bool takeMark (const juce::String& parameterId);

private:
    struct Watched
    {
        juce::AudioProcessorParameter* parameter = nullptr;
        juce::String id;
        std::atomic<int> openUserGestures { 0 };
        std::atomic<bool> marked { false };
    };

    Watched* find (int parameterIndex);
    void parameterValueChanged (int parameterIndex, float newValue) override;
    void parameterGestureChanged (int parameterIndex, bool gestureIsStarting) override;

    const QuarlowAudioProcessor& processor;
    std::vector<std::unique_ptr<Watched>> watched;
};
} // namespace quarlow::ui::widgets
