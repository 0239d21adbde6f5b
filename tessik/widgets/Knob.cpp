/*
 * Turns pointer, wheel and key input on a rotary slider into value changes, or into modulation
 * depth changes when routing mode or a modulated knob claims the press. mouseDown decides which
 * kind of gesture begins, mouseDrag works out the new value or depth itself instead of leaving it
 * to juce::Slider, and mouseUp ends whichever one ran. Alt-click, double-click and typed text
 * write through setValueAsGesture; the last two also tell it whether a value drag is running.
 * Typed text goes through an inline editor whose callbacks carry a ticket, so that a late one is
 * ignored.
 */
#include "Knob.h"
#include "WheelInScrollingPanel.h"
#include "ValueText.h"
#include "SliderGestureWrite.h"
#include "SourceDragDescription.h"
#include "TypedValueText.h"
#include "ValueTextReader.h"
#include "tessik/type/TypeScale.h"

namespace tessik::widgets
{
namespace
{
constexpr double fineDragScale = 0.1; // Shift turns a drag ten times more slowly
constexpr double dragExtent = 250.0;  // pixels for the whole range
} // namespace

Knob::Knob (int knobSize, bool isBipolar, bool isModulated)
    : ValueControlMenu (static_cast<juce::Slider&> (*this)), size (knobSize), bipolar (isBipolar), modulated (isModulated),
      valueFormatter (twoDecimals)
{
    setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    setRotaryParameters (knob_geometry::startAngle, knob_geometry::endAngle, true);
    setRange (0.0, 1.0, 0.0);
    setMouseDragSensitivity ((int) dragExtent);
    setWantsKeyboardFocus (true);
    setMouseCursor (juce::MouseCursor::UpDownResizeCursor);

    const auto initial = knob_geometry::componentSizeFor (size);
    setSize (initial.x, initial.y);
}

Knob::~Knob()
{
    stopTimer();
}

void Knob::attachToParameter (juce::AudioProcessorValueTreeState& tree, const juce::String& parameterId)
{
    if (tree.getParameter (parameterId) == nullptr)
        return; // no such parameter: the control stays as it is
    // The old binding goes first: it would write the new parameter's value, which the new binding
    // sets on the knob, into the parameter it leaves.
    attachment.reset();
    attachment = std::make_unique<SliderParameterBinding> (tree, parameterId, *this);
    boundParameterId = parameterId;
    // Kept beside the binding because commitTypedText needs the parameter to read typed text.
    boundParameter = tree.getParameter (parameterId);
}

void Knob::setLabel (juce::String text)
{
    if (text == caption)
        return;
    caption = std::move (text);
    setTitle (caption);
    repaint();
}

void Knob::setCompact (bool shouldBeCompact)
{
    if (compact == shouldBeCompact)
        return;
    compact = shouldBeCompact;
    repaint();
}

void Knob::setValueFormatter (std::function<juce::String (double)> formatter)
{
    valueFormatter = formatter ? std::move (formatter) : std::function<juce::String (double)> (twoDecimals);
    repaint();
}

void Knob::setDetents (std::vector<Detent> newDetents)
{
    detents = knob_detents::sanitised (newDetents);
}

void Knob::setTooltip (const juce::String& newTooltip)
{
    // Kept apart from the tooltip that is shown, since composeTooltip appends a changing status
    // line to it.
    baseTooltip = newTooltip;
    updateTooltip();
}

int Knob::sourceFromDescription (const juce::var& description)
{
    return source_drag::sourceFromDescription (description, 16);
}

void Knob::updateTooltip()
{
    juce::SettableTooltipClient::setTooltip (composeTooltip());
}

juce::String Knob::getTooltip()
{
    // Composed anew at each request, so the text from describe() is current even if updateTooltip
    // has not run since it changed.
    return composeTooltip();
}

juce::String Knob::composeTooltip()
{
    juce::String status;
    // Routing mode takes precedence over the modulation text. The status goes on a line of its own
    // below the base tooltip, or stands alone when there is none.
    if (routingMode)
        status = "Routing mode - drag to set depth, Esc to exit";
    else if (modulated && describe)
        if (auto text = describe(); text.isNotEmpty())
            status = text + "  -  Ctrl-drag to adjust, right-click for slots";

    auto tip = baseTooltip;
    if (status.isNotEmpty())
        tip += (tip.isNotEmpty() ? "\n" : "") + status;
    return tip;
}

double Knob::snapValue (double attemptedValue, DragMode dragMode)
{
    // A press that has not moved yet keeps the value exactly: detents pull a drag only.
    if (pressing)
        return getValue();
    // Values that arrive as notDragging pass the detents by; dragged ones go through them,
    // together with the fine flag. The framework's own snapping comes last in both cases.
    const double v = dragMode == notDragging ? attemptedValue : knob_detents::apply (detents, attemptedValue, fine);
    return juce::Slider::snapValue (v, dragMode);
}

bool Knob::pressIsOnRing (juce::Point<float> position) const
{
    const auto b = getLocalBounds().toFloat();
    // The knob is as large as its nominal diameter or the shorter side allows, centred across the
    // width and set against the top edge. In a 60 by 80 component with a nominal 48, the centre is
    // at (30, 24). A press counts when its distance from that centre differs from the ring's
    // radius by no more than the tolerance.
    const float d = juce::jmin (b.getHeight(), b.getWidth(), geometryFor (size).nominalDiameter);
    const auto geo = scaledGeometry (size, d);
    const juce::Point<float> centre (b.getX() + (b.getWidth() - d) / 2.0f + d / 2.0f,
                                     b.getY() + (juce::jmin (b.getHeight(), d) - d) / 2.0f + d / 2.0f);
    return std::abs (position.getDistanceFrom (centre) - geo.ringDiameter / 2.0f) <= geo.ringHitTolerance;
}

void Knob::mouseMove (const juce::MouseEvent& e)
{
    if (! isEnabled())
        setMouseCursor (juce::MouseCursor::NormalCursor);
    else if (routingMode)
        setMouseCursor (juce::MouseCursor::UpDownResizeCursor);
    else if (valueTextBounds.contains (e.getPosition()))
        setMouseCursor (juce::MouseCursor::IBeamCursor);
    else
        setMouseCursor (juce::MouseCursor::UpDownResizeCursor);
    juce::Slider::mouseMove (e);
}

// The order of the tests sets the precedence: menu, routing drag, depth drag, Alt reset, value
// drag. The branches that return early never reach the framework's press and leave valueDragging
// false, so mouseDrag cannot change the value after them.
void Knob::mouseDown (const juce::MouseEvent& e)
{
    valueDragging = false;

    if (e.mods.isPopupMenu())
    {
        showContextMenu();
        return;
    }

    if (routingMode && routingSetter)
    {
        beginDepthDrag (e);
        return;
    }

    // With the command modifier one of the three callbacks is enough for a depth drag, wherever
    // the press lands; without it the press must be on the ring and the depth both readable and
    // writable. Otherwise the press goes on to the value handling below.
    if (modulated)
    {
        if (e.mods.isCommandDown())
        {
            if (depthSetter || routingSetter || overlayProvider)
            {
                beginDepthDrag (e);
                return;
            }
        }
        else if (depthGetter && depthSetter && pressIsOnRing (e.position))
        {
            beginDepthDrag (e);
            return;
        }
    }

    if (e.mods.isAltDown())
    {
        setValueAsGesture (*this, getDoubleClickReturnValue());
        return;
    }

    fine = e.mods.isShiftDown();
    setVelocityModeParameters (fine ? 0.1 : 1.0, 1, 0.0, false, juce::ModifierKeys::ctrlAltCommandModifiers);

    // Proportion and pointer position are taken as a pair: mouseDrag measures from both, so one
    // must not be updated without the other.
    dragAnchorProportion = dragRawProportion = valueToProportionOfLength (getValue());
    dragAnchor = dragLastPoint = e.position;
    // A disabled knob or an empty range has nothing to drag. mouseDoubleClick and commitTypedText
    // pass this flag on with their writes.
    valueDragging = isEnabled() && getMaximum() > getMinimum();
    // Makes snapValue return the present value while the framework handles the press; the setter
    // restores the flag on leaving, before the first drag event.
    const juce::ScopedValueSetter<bool> holdValue (pressing, true);
    juce::Slider::mouseDown (e);
}

void Knob::mouseDrag (const juce::MouseEvent& e)
{
    if (depthDragging)
    {
        const float f = e.mods.isShiftDown() ? 0.0025f : 0.01f;
        // Measured from the press, not from the last event: 30 px up from a depth of 0.2 gives
        // 0.5, or 0.275 with Shift. The result stays within -1 to 1.
        const float depth = juce::jlimit (-1.0f, 1.0f, depthAtPress + (float) (pressY - e.position.y) * f);
        if (depthDragIsRouting)
        {
            if (routingSetter)
                routingSetter (depth);
        }
        else if (depthSetter)
        {
            depthSetter (depth);
        }
        repaint();
        return;
    }

    if (! valueDragging || ! isEnabled())
        return;

    // Shift may change in the middle of a drag: the drag goes on from where the last event left
    // it, at the new rate, without a jump.
    const bool nowFine = e.mods.isShiftDown();
    if (nowFine != fine)
    {
        fine = nowFine;
        dragAnchorProportion = dragRawProportion;
        dragAnchor = dragLastPoint;
    }

    // Moves to the right and upwards both raise the value and add up: 25 px of each make 50 of the
    // 250 px, which is 0.2 of the range, or 0.02 with Shift.
    const double pixels = (e.position.x - dragAnchor.x) + (dragAnchor.y - e.position.y);
    // Holds the position before any snapping, so that small moves add up even while a detent or a
    // step holds the value still.
    dragRawProportion = juce::jlimit (0.0, 1.0, dragAnchorProportion + pixels / dragExtent * (fine ? fineDragScale : 1.0));
    dragLastPoint = e.position;
    // Passing absoluteDrag makes snapValue apply the detents.
    setValue (snapValue (proportionOfLengthToValue (dragRawProportion), absoluteDrag), juce::sendNotificationSync);
}

void Knob::mouseUp (const juce::MouseEvent& e)
{
    // The press of a depth drag was not handed to the framework, so its release is not either.
    if (depthDragging)
    {
        endDepthDrag();
        return;
    }
    valueDragging = false;
    juce::Slider::mouseUp (e);
}

void Knob::mouseDoubleClick (const juce::MouseEvent& e)
{
    // With no value text area there is nothing to type into, and a double-click anywhere resets
    // the value.
    if (! valueTextBounds.isEmpty() && valueTextBounds.contains (e.getPosition()))
        beginInlineEdit();
    else
        setValueAsGesture (*this, getDoubleClickReturnValue(), valueDragging); // the second press began a drag
}

void Knob::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    if (! wheel_in_panel::handOnToPanel (*this, e, wheel))
        juce::Slider::mouseWheelMove (e, wheel);
}

bool Knob::keyPressed (const juce::KeyPress& key)
{
    return keyPressedAsGesture (*this, key);
}

void Knob::beginInlineEdit()
{
    if (valueTextBounds.isEmpty())
        return;

    inline_value_editor::Config config;
    config.text = valueFormatter (getValue());
    config.font = tessik::type::font (tessik::type::style::value);
    config.justification = juce::Justification::centred;

    // Taken before the editor exists, because the callbacks must carry the number that open() will
    // set: with the slot at 4 they capture 5. Closing moves it to 6, so a focus loss that follows
    // Return finds its ticket out of date.
    const int ticket = inlineEditor.nextTicket();
    // The callbacks hold no plain pointer to the knob, since they may run after it is gone; they
    // then do nothing.
    juce::Component::SafePointer<Knob> safe (this);
    config.unchangedTextCancels = true;
    config.commit = [safe, ticket, shown = config.text] (const juce::String& text)
    {
        if (auto* knob = safe.getComponent())
            knob->commitTypedText (ticket, text, shown);
    };
    config.cancel = [safe, ticket]
    {
        if (auto* knob = safe.getComponent(); knob != nullptr && knob->inlineEditor.isCurrent (ticket))
        {
            knob->inlineEditor.close();
            knob->repaint();
        }
    };
    inlineEditor.open (inline_value_editor::begin (*this, valueTextBounds, std::move (config)));
}

void Knob::commitTypedText (int ticket, const juce::String& typed, const juce::String& shown)
{
    if (! inlineEditor.isCurrent (ticket))
        return;

    // The editor goes first, so nothing that setting the value triggers can reach it again.
    inlineEditor.close();
    const auto read = [this] (const juce::String& text) { return readValueText (boundParameter, text, getMinimum(), getMaximum()); };
    // Text that yields no value writes nothing, and the knob keeps the value it had.
    if (auto value = readTypedText (typed, shown, read, getMinimum(), getMaximum(), valueFormatter))
        setValueAsGesture (*this, *value, valueDragging);
    repaint();
}
} // namespace tessik::widgets
