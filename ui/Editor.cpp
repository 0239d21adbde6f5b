#include "Editor.h"
#include "processor/QuarlowAudioProcessor.h"

namespace quarlow::ui
{
Editor::Editor (QuarlowAudioProcessor& p) : juce::AudioProcessorEditor (p), processor (p)
{
    setResizable (true, true);
    setResizeLimits (1026, 678, 2052, 1356);
    getConstrainer()->setFixedAspectRatio (static_cast<double> (baseWidth) / baseHeight);
    setSize (baseWidth, baseHeight);
}

Editor::~Editor() = default;

void Editor::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff15171c));
    g.setColour (juce::Colour (0xffe8e6e1));
    g.setFont (juce::Font (28.0f, juce::Font::bold));
    g.drawText (processor.getName(), getLocalBounds(), juce::Justification::centred);
}
} // namespace quarlow::ui
