#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace tessik::widgets
{
// A value control's binding to one parameter of the tree: the framework's slider attachment,
// plus the end of the host gesture that a drag of the slider still holds open when the binding
// goes (the editor closed, or the control bound elsewhere, while the mouse holds it). The
// attachment alone stops listening without ending it, and the host would go on recording
// automation and the undo history would fold every later edit into that drag.
// Message thread only.
class SliderParameterBinding
{
public:
    // The parameter must exist in the tree.
    SliderParameterBinding (juce::AudioProcessorValueTreeState& tree, const juce::String& parameterId, juce::Slider& slider);
    ~SliderParameterBinding();

private:
    juce::Slider& slider;
    juce::RangedAudioParameter& parameter;
    juce::AudioProcessorValueTreeState::SliderAttachment attachment;

    JUCE_DECLARE_NON_COPYABLE (SliderParameterBinding)
};
} // namespace tessik::widgets
