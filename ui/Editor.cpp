#include "Editor.h"
#include "processor/QuarlowAudioProcessor.h"
#include "tessik/theme/WellTexture.h"

namespace quarlow::ui
{
Editor::Editor (QuarlowAudioProcessor& p) : juce::AudioProcessorEditor (p), processor (p)
{
    setLookAndFeel (&lookAndFeel);
    setResizable (true, true);
    setResizeLimits (1026, 678, 2052, 1356);
    getConstrainer()->setFixedAspectRatio (static_cast<double> (baseWidth) / baseHeight);
    setSize (baseWidth, baseHeight);
}

Editor::~Editor()
{
    setLookAndFeel (nullptr);
}

void Editor::resized()
{
    // The lit surfaces take their light from the top centre of the window.
    auto& light = tessik::theme::wellLight;
    light.enabled = true;
    light.position = { 0.5f * static_cast<float> (getWidth()), 0.04f * static_cast<float> (getHeight()) };
    light.range = static_cast<float> (getHeight());
    light.intensity = 1.0f;
}

void Editor::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff15171c));
    g.setColour (juce::Colour (0xffe8e6e1));
    g.setFont (juce::Font (28.0f, juce::Font::bold));
    g.drawText (processor.getName(), getLocalBounds(), juce::Justification::centred);
}
} // namespace quarlow::ui
