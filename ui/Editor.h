#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include "LookAndFeel.h"

#include <juce_gui_basics/juce_gui_basics.h>

class QuarlowAudioProcessor;

namespace quarlow::ui
{
// The editor window. For now it shows only the product's name at the base size; the pages,
// header and panels come with the editor shell.
class Editor : public juce::AudioProcessorEditor,
               public juce::DragAndDropContainer
{
public:
    static constexpr int baseWidth = 1368;
    static constexpr int baseHeight = 904;

    explicit Editor (QuarlowAudioProcessor& processor);
    ~Editor() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    QuarlowAudioProcessor& processor;
    LookAndFeel lookAndFeel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Editor)
};
} // namespace quarlow::ui
