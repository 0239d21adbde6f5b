#pragma once

#include "ParameterBinding.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace tessik::widgets
{
// A value control's binding to one parameter of the tree: the slider takes the parameter's range,
// text conversion and default; a drag is one host gesture; the slider follows the parameter (see
// ParameterBinding for changes made off the message thread). When the binding goes (the editor
// closed, or the control bound elsewhere, while the mouse holds it) it ends the host gesture that
// a drag still holds open; else the host would go on recording automation and the undo history
// would fold every later edit into that drag.
// Message thread only.
class SliderParameterBinding : private juce::Slider::Listener
{
public:
    // The parameter must exist in the tree.
    SliderParameterBinding (juce::AudioProcessorValueTreeState& tree, const juce::String& parameterId, juce::Slider& slider);
    ~SliderParameterBinding() override;

private:
    void showValue (float newValue);
    void sliderValueChanged (juce::Slider*) override;
    void sliderDragStarted (juce::Slider*) override;
    void sliderDragEnded (juce::Slider*) override;

    juce::Slider& slider;
    ParameterBinding binding;
    bool ignoreCallbacks = false;

    JUCE_DECLARE_NON_COPYABLE (SliderParameterBinding)
};
} // namespace tessik::widgets
