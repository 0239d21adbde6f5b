#include "SliderParameterBinding.h"

namespace tessik::widgets
{
SliderParameterBinding::SliderParameterBinding (juce::AudioProcessorValueTreeState& tree, const juce::String& parameterId,
                                                juce::Slider& s)
    : slider (s), parameter (*tree.getParameter (parameterId)), attachment (tree, parameterId, s)
{
}

SliderParameterBinding::~SliderParameterBinding()
{
    // The slider counts a thumb as dragged from the press that began the drag's gesture until
    // the release that ends it.
    if (slider.getThumbBeingDragged() >= 0)
        parameter.endChangeGesture();
}
} // namespace tessik::widgets
