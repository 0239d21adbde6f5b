#include "InlineChipSlider.h"
#include "WheelInScrollingPanel.h"
#include "ValueText.h"
#include "SliderGestureWrite.h"
#include "TypedValueText.h"
#include "ValueTextReader.h"

namespace tessik::widgets
{
InlineChipSlider::InlineChipSlider (juce::String text) : label (std::move (text)), valueFormatter (twoDecimals)
{
    setTitle (label);
    setSliderStyle (juce::Slider::LinearVertical);
    setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    setRange (0.0, 1.0, 0.0);
    setVelocityBasedMode (true);
    setVelocityModeParameters (0.25, 1, 0.0, false);
    setMouseCursor (juce::MouseCursor::UpDownResizeCursor);
    setWantsKeyboardFocus (true);
}

InlineChipSlider::~InlineChipSlider() = default;

void InlineChipSlider::attachToParameter (juce::AudioProcessorValueTreeState& tree, const juce::String& parameterId)
{
    if (tree.getParameter (parameterId) == nullptr)
        return; // no such parameter: the chip stays as it is
    // The old binding goes first: it would write the new parameter's value, which the new binding
    // sets on the chip, into the parameter it leaves.
    attachment.reset();
    attachment = std::make_unique<SliderParameterBinding> (tree, parameterId, *this);
    boundParameter = tree.getParameter (parameterId);
}

void InlineChipSlider::setLabel (juce::String text)
{
    label = std::move (text);
    setTitle (label);
    repaint();
}

void InlineChipSlider::setChipStyle (int style)
{
    chipStyle = style;
    repaint();
}

void InlineChipSlider::setValueFormatter (std::function<juce::String (double)> formatter)
{
    valueFormatter = formatter ? std::move (formatter) : std::function<juce::String (double)> (twoDecimals);
    repaint();
}

void InlineChipSlider::setTextParser (std::function<std::optional<double> (const juce::String&)> parser)
{
    textParser = std::move (parser);
}

void InlineChipSlider::setTextStyle (tessik::type::TextStyle style)
{
    valueTextStyle = style;
    repaint();
}

void InlineChipSlider::setDragsAcrossWidth (bool across)
{
    dragsAcrossWidth = across;
    setSliderStyle (across ? juce::Slider::LinearHorizontal : juce::Slider::LinearVertical);
    setVelocityBasedMode (! across);
    setSliderSnapsToMousePosition (false);
    setMouseCursor (across ? juce::MouseCursor::LeftRightResizeCursor : juce::MouseCursor::UpDownResizeCursor);
    resized();
}

void InlineChipSlider::resized()
{
    juce::Slider::resized();
    if (dragsAcrossWidth)
        setMouseDragSensitivity (juce::jmax (1, getWidth()));
}

ChipPaintSpec InlineChipSlider::paintSpec() const
{
    ChipPaintSpec spec;
    spec.label = label;
    spec.valueText = valueFormatter (getValue());
    spec.hovered = hovered;
    spec.pressed = pressed;
    spec.focused = hasKeyboardFocus (false);
    spec.enabled = isEnabled();
    spec.drawSurface = true;
    spec.chipStyle = chipStyle;
    spec.kind = ChipPaintSpec::valueChip;
    spec.valueTextStyle = valueTextStyle;
    return spec;
}

void InlineChipSlider::paint (juce::Graphics& g)
{
    paintChip (g, getLocalBounds(), paintSpec());
}

void InlineChipSlider::mouseEnter (const juce::MouseEvent& e)
{
    hovered = true;
    repaint();
    juce::Slider::mouseEnter (e);
}

void InlineChipSlider::mouseExit (const juce::MouseEvent& e)
{
    hovered = false;
    pressed = false;
    repaint();
    juce::Slider::mouseExit (e);
}

void InlineChipSlider::mouseDown (const juce::MouseEvent& e)
{
    valueAtPress = getValue();
    pressY = pointerY = e.position.y;
    pressed = true;
    repaint();
    sliderDragRunning = isEnabled() && getMaximum() > getMinimum();
    const juce::ScopedValueSetter<bool> holdValue (pressing, true);
    juce::Slider::mouseDown (e);
}

void InlineChipSlider::mouseUp (const juce::MouseEvent& e)
{
    pressed = false;
    sliderDragRunning = false;
    repaint();
    juce::Slider::mouseUp (e);
}

void InlineChipSlider::mouseDrag (const juce::MouseEvent& e)
{
    pointerY = e.position.y;
    juce::Slider::mouseDrag (e);
}

double InlineChipSlider::snapValue (double attemptedValue, juce::Slider::DragMode dragMode)
{
    // Over a range of few steps (a choice such as the octave) the framework drops the velocity
    // drag for one that puts the value under the pointer, so a mere click on the chip would set
    // whatever step lies there. The chip moves from its own value instead: a step for every
    // stepPixels dragged up or down, nothing for a click. The framework's press runs a drag step
    // of its own: whatever the range, a press keeps the value exactly.
    if (pressing)
        return getValue();
    if (dragMode != juce::Slider::absoluteDrag || getInterval() <= 0.0 || dragsAcrossWidth)
        return juce::Slider::snapValue (attemptedValue, dragMode);
    constexpr float stepPixels = 12.0f;
    const auto steps = static_cast<int> ((pressY - pointerY) / stepPixels);
    return juce::jlimit (getMinimum(), getMaximum(), valueAtPress + steps * getInterval());
}

void InlineChipSlider::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    if (! wheel_in_panel::handOnToPanel (*this, e, wheel))
        juce::Slider::mouseWheelMove (e, wheel);
}

bool InlineChipSlider::keyPressed (const juce::KeyPress& key)
{
    return keyPressedAsGesture (*this, key);
}

void InlineChipSlider::mouseDoubleClick (const juce::MouseEvent& e)
{
    // Unbound chips have nothing to type into: the framework returns them to their
    // double-click value, when one is set.
    if (attachment == nullptr)
    {
        juce::Slider::mouseDoubleClick (e);
        return;
    }

    inline_value_editor::Config config;
    config.text = valueFormatter (getValue());
    config.font = tessik::type::font (tessik::type::style::value);
    config.justification = juce::Justification::centredRight;
    config.indentLeft = 8;

    const int ticket = inlineEditor.nextTicket();
    juce::Component::SafePointer<InlineChipSlider> safe (this);
    config.unchangedTextCancels = true;
    config.commit = [safe, ticket, shown = config.text] (const juce::String& text)
    {
        if (auto* chip = safe.getComponent())
            chip->commitTypedText (ticket, text, shown);
    };
    config.cancel = [safe, ticket]
    {
        if (auto* chip = safe.getComponent(); chip != nullptr && chip->inlineEditor.isCurrent (ticket))
        {
            chip->inlineEditor.close();
            chip->repaint();
        }
    };
    inlineEditor.open (inline_value_editor::begin (*this, getLocalBounds(), std::move (config)));
}

void InlineChipSlider::commitTypedText (int ticket, const juce::String& typed, const juce::String& shown)
{
    if (! inlineEditor.isCurrent (ticket))
        return;

    inlineEditor.close();
    const auto read = [this] (const juce::String& text)
    { return textParser ? textParser (text) : readValueText (boundParameter, text, getMinimum(), getMaximum()); };
    const auto value = readTypedText (typed, shown, read, getMinimum(), getMaximum(), valueFormatter);
    if (value && std::isfinite (*value))
        setValueAsGesture (*this, *value, sliderDragRunning);
    repaint();
}
} // namespace tessik::widgets
