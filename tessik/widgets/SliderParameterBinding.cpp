/*
 * Connects a slider and a parameter in both directions. Parameter changes reach the slider through
 * showValue, and the slider's listener callbacks carry edits back as parts of a gesture. The
 * ignoreCallbacks flag breaks the loop between the two.
 */
#include "SliderParameterBinding.h"

namespace tessik::widgets
{
namespace
{
// The parameter's range in the slider's terms, following the slider's own start and end.
juce::NormalisableRange<double> sliderRangeFor (const juce::RangedAudioParameter& parameter)
{
    // The parameter's range works in float and the slider's in double. Each function below holds
    // its own copy of the range and puts the slider's current ends into it before converting, so
    // the parameter's own mapping and snapping still apply.
    auto range = parameter.getNormalisableRange();
    auto withEnds = [range] (double start, double end) mutable
    {
        range.start = (float) start;
        range.end = (float) end;
        return range;
    };

    juce::NormalisableRange<double> result {
        (double) range.start, (double) range.end,
        [withEnds] (double start, double end, double normalised) mutable
        { return (double) withEnds (start, end).convertFrom0to1 ((float) normalised); },
        [withEnds] (double start, double end, double value) mutable
        { return (double) withEnds (start, end).convertTo0to1 ((float) value); },
        [withEnds] (double start, double end, double value) mutable
        { return (double) withEnds (start, end).snapToLegalValue ((float) value); }
    };
    result.interval = range.interval;
    result.skew = range.skew;
    result.symmetricSkew = range.symmetricSkew;
    return result;
}
} // namespace

SliderParameterBinding::SliderParameterBinding (juce::AudioProcessorValueTreeState& tree, const juce::String& parameterId,
                                                juce::Slider& s)
    : slider (s), binding (*tree.getParameter (parameterId), [this] (float value) { showValue (value); }, tree.undoManager)
{
    auto& p = binding.getParameter();
    // Text goes to a normalised value first and then to the parameter's units: in a linear range
    // of 0 to 10, a normalised 0.5 gives 5. Both functions refer to the parameter and not to this
    // binding, so they need the parameter alive for as long as the slider uses them.
    slider.valueFromTextFunction = [&p] (const juce::String& text) { return (double) p.convertFrom0to1 (p.getValueForText (text)); };
    slider.textFromValueFunction = [&p] (double value) { return p.getText (p.convertTo0to1 ((float) value), 0); };
    slider.setDoubleClickReturnValue (true, p.convertFrom0to1 (p.getDefaultValue()));
    slider.setNormalisableRange (sliderRangeFor (p));

    binding.sendInitialUpdate();
    slider.valueChanged();
    // Registered last, so that setting the range and the first value is not written back to the
    // parameter as an edit.
    slider.addListener (this);
}

SliderParameterBinding::~SliderParameterBinding()
{
    // The slider counts a thumb as dragged from the press that began the drag's gesture until
    // the release that ends it.
    if (slider.getThumbBeingDragged() >= 0)
        binding.endGesture();
    // From here on a release no longer reaches sliderDragEnded, which is why an open gesture has
    // to be closed first.
    slider.removeListener (this);
}

void SliderParameterBinding::showValue (float newValue)
{
    const juce::ScopedValueSetter<bool> ignoring (ignoreCallbacks, true);
    // Synchronous, so that sliderValueChanged runs while the flag is still set; a later
    // notification would find it cleared and write the value back.
    slider.setValue (newValue, juce::sendNotificationSync);
}

void SliderParameterBinding::sliderValueChanged (juce::Slider*)
{
    // Relies on a gesture already being open: sliderDragStarted opens it for a mouse drag, and
    // likewise for the drag notifications that setValueAsGesture sends.
    if (! ignoreCallbacks)
        binding.setValueAsPartOfGesture ((float) slider.getValue());
}

void SliderParameterBinding::sliderDragStarted (juce::Slider*)
{
    binding.beginGesture();
}

void SliderParameterBinding::sliderDragEnded (juce::Slider*)
{
    binding.endGesture();
}
} // namespace tessik::widgets
