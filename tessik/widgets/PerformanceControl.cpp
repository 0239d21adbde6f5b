/*
 * Turns presses, drags, keys and calls from code into one clamped number and paints it as a fader,
 * a wheel or a pad. These inputs all end in setValue, which drops repeats, stores, repaints and
 * then reports; pointer positions pass through valueAtY first. A press on the track opens a
 * gesture that lasts until the release, while keys and double clicks report values with no gesture
 * around them. The base paints frame, texts and track, then hands over to paintBody for the part
 * that moves.
 */
#include "PerformanceControl.h"
#include "tessik/theme/Theme.h"
#include "tessik/type/TypeScale.h"

#include <cmath>

namespace tessik::widgets
{
namespace
{
using tessik::theme::ColourRole;

constexpr int stripHeight = 24;
constexpr float keyStep = 0.05f;
} // namespace

// The range must include 0, since value starts there without being clamped, and springing back,
// space and return all aim at it. keyPressed depends on the focus requested here.
PerformanceControl::PerformanceControl (float lo, float hi, bool spring, const juce::String& text, const juce::String& accessibleTitle)
    : minimum (lo), maximum (hi), label (text), springBack (spring)
{
    setTitle (accessibleTitle);
    setHelpText (label);
    setWantsKeyboardFocus (true);
}

PerformanceControl::~PerformanceControl() = default;

void PerformanceControl::setLabel (juce::String newLabel)
{
    label = std::move (newLabel);
    setTitle (label);
    setHelpText (label);
    repaint();
}

void PerformanceControl::setValueFormatter (std::function<juce::String (float)> formatter)
{
    valueFormatter = std::move (formatter);
    repaint();
}

void PerformanceControl::setValue (float newValue, bool notify)
{
    // A NaN from a caller must not become the value: it compares unequal to everything.
    if (std::isnan (newValue))
        return;
    newValue = juce::jlimit (minimum, maximum, newValue);
    // An unchanged value stops here, so holding a key at the end of the range, or dragging beyond
    // it, sends no repeated callbacks.
    if (juce::approximatelyEqual (newValue, value))
        return;
    value = newValue;
    repaint();
    // The callback comes last, so a listener that reads getValue sees the new value.
    if (notify && onValueChange)
        onValueChange (value);
}

// Maps the control's whole height, not just the track. At a height of 96, y = 24 gives 1 - 24/95,
// about 0.75, or about 0.49 on the wheel. The output range is fixed and picked by the sign of
// minimum, so a subclass with a range other than 0 to 1 or -1 to 1 needs a new case here.
float PerformanceControl::valueAtY (int y) const
{
    const int h = getHeight();
    // One row or none would divide by zero below; a bipolar control then reads as its centre and a
    // unipolar one keeps its value.
    if (h <= 1)
        return minimum < 0.0f ? 0.0f : value;
    const float fromTop = (float) y / (float) (h - 1);
    if (minimum < 0.0f)
        return juce::jlimit (-1.0f, 1.0f, 1.0f - 2.0f * fromTop);
    return juce::jlimit (0.0f, 1.0f, 1.0f - fromTop);
}

juce::String PerformanceControl::builtInValueText() const
{
    return juce::String (juce::roundToInt (value * 100.0f));
}

juce::String PerformanceControl::valueText() const
{
    return valueFormatter ? valueFormatter (value) : builtInValueText();
}

void PerformanceControl::mouseEnter (const juce::MouseEvent&)
{
    hover = true;
    repaint();
}

void PerformanceControl::mouseExit (const juce::MouseEvent&)
{
    hover = false;
    repaint();
}

juce::Rectangle<int> PerformanceControl::getValueTextArea() const
{
    // At 48 pixels or less the two strips leave no row between them, so the whole control accepts
    // presses.
    if (getHeight() <= 2 * stripHeight)
        return {};
    return getLocalBounds().withHeight (stripHeight);
}

void PerformanceControl::mouseDown (const juce::MouseEvent& event)
{
    grabKeyboardFocus();
    // The value text sits above the track, where a press would mean the maximum: reading it
    // must not move the value (nor bend a note that springs back).
    if (getValueTextArea().contains (event.getPosition()))
        return;
    // The gesture opens before the first value goes out, so that onValueChange falls inside it.
    dragging = true;
    if (onGestureStart)
        onGestureStart();
    setValue (valueAtY (eventY (event)), true);
}

void PerformanceControl::mouseDrag (const juce::MouseEvent& event)
{
    // The text strip is not tested again: a drag that began on the track may run up into it, which
    // at a height of 96 is how the pointer reaches slider values above 0.75.
    if (dragging)
        setValue (valueAtY (eventY (event)), true);
}

void PerformanceControl::mouseUp (const juce::MouseEvent&)
{
    if (! dragging)
        return;
    // The return to 0 is sent while the gesture is still open; closing it first would leave that
    // change outside.
    if (springBack)
        setValue (0.0f, true);
    dragging = false;
    if (onGestureEnd)
        onGestureEnd();
    repaint();
}

// Steps by 0.05 and lets setValue clamp, so 0.98 goes to 1. A value set by keys stays, even on a
// control that springs back. Other keys return false, which leaves them for other handlers.
bool PerformanceControl::keyPressed (const juce::KeyPress& key)
{
    if (key.isKeyCode (juce::KeyPress::upKey))
        setValue (value + keyStep, true);
    else if (key.isKeyCode (juce::KeyPress::downKey))
        setValue (value - keyStep, true);
    else if (key.isKeyCode (juce::KeyPress::spaceKey) || key.isKeyCode (juce::KeyPress::returnKey))
        setValue (0.0f, true);
    else
        return false;
    return true;
}

void PerformanceControl::focusGained (FocusChangeType)
{
    repaint();
}

void PerformanceControl::focusLost (FocusChangeType)
{
    repaint();
}

// Leaves 4 pixels between the track and either strip: at a height of 96 it runs from 28 to 68,
// between strips that end at 24 and start at 72. The literal 24 repeats stripHeight, so the two
// must change together. On a short control the height stops at 0.
juce::Rectangle<float> PerformanceControl::trackBounds() const
{
    const auto b = getLocalBounds().toFloat();
    const float top = juce::jmin ((float) stripHeight, b.getHeight());
    const float bottom = juce::jmin ((float) stripHeight, b.getHeight());
    const float height = juce::jmax (0.0f, juce::jmax (b.getHeight() - 24.0f - 8.0f, 0.0f) - bottom);
    return { b.getX() + 11.0f, b.getY() + top + 4.0f, juce::jmax (b.getWidth() - 22.0f, 0.0f), height };
}

void PerformanceControl::paint (juce::Graphics& g)
{
    const auto b = getLocalBounds().toFloat();
    if (b.getWidth() <= 0.0f || b.getHeight() <= 0.0f)
        return;

    g.setColour (tessik::theme::activeColour (ColourRole::surfacePanel));
    g.fillRoundedRectangle (b, 2.0f);
    const bool focused = hasKeyboardFocus (false);
    const float line = focused ? 2.0f : 1.0f;
    g.setColour (tessik::theme::activeColour (focused ? ColourRole::borderFocus : ColourRole::borderSubtle));
    g.drawRoundedRectangle (b.reduced (0.5f), 2.0f, line);

    const auto bounds = getLocalBounds();
    const int strip = juce::jmin (stripHeight, bounds.getHeight());
    tessik::type::drawText (g, tessik::type::style::bodySmall, valueText(), bounds.withHeight (strip), tessik::theme::activeColour (dragging ? ColourRole::textPrimary : ColourRole::textMuted),
                            juce::Justification::centred);
    tessik::type::drawText (g, tessik::type::style::caption, tessik::type::labelText (label), bounds.withTop (bounds.getBottom() - strip), tessik::theme::activeColour (hover ? ColourRole::textPrimary : ColourRole::textMuted),
                            juce::Justification::centred);

    const auto track = trackBounds();
    g.setColour (tessik::theme::activeColour (ColourRole::borderSubtle).withAlpha (0.45f));
    g.fillRoundedRectangle (track, 2.0f);
    // The track's edge shows where the control moves, at 3 : 1 or more against the panel.
    g.setColour (tessik::theme::activeColour (ColourRole::textMuted).withAlpha (0.72f));
    g.drawRoundedRectangle (track.reduced (0.5f), 2.0f, 1.0f);

    paintBody (g);
}

PerformanceSlider::PerformanceSlider() : PerformanceControl (0.0f, 1.0f, false, "MOD", "Performance slider")
{
    setMouseCursor (juce::MouseCursor::UpDownResizeCursor);
    setSize (44, 96);
}

void PerformanceSlider::mouseDoubleClick (const juce::MouseEvent&)
{
    setValue (0.0f, true);
}

void PerformanceSlider::paintBody (juce::Graphics& g)
{
    const auto track = trackBounds();
    const float filled = value * track.getHeight();
    if (filled <= 0.0f)
        return;
    g.setColour (tessik::theme::activeColour (dragging ? ColourRole::accentLive : ColourRole::accentDisplay));
    g.fillRoundedRectangle (track.withTop (track.getBottom() - filled), 2.0f);
}

PerformanceWheel::PerformanceWheel() : PerformanceControl (-1.0f, 1.0f, true, "PITCH", "Performance wheel")
{
    setMouseCursor (juce::MouseCursor::UpDownResizeCursor);
    setSize (44, 96);
}

// A press on the track already returns to 0 on release; this also covers a double click on the
// value strip, where presses are ignored.
void PerformanceWheel::mouseDoubleClick (const juce::MouseEvent&)
{
    setValue (0.0f, true);
}

juce::String PerformanceWheel::builtInValueText() const
{
    const int n = juce::roundToInt (value * 100.0f);
    // The sign follows the rounded number, so 0.004 reads 0 and not +0.
    return n >= 1 ? "+" + juce::String (n) : juce::String (n);
}

void PerformanceWheel::paintBody (juce::Graphics& g)
{
    const auto track = trackBounds();
    const float c = track.getCentreY();
    // Half the track stands for 1: with a centre of 48 and a height of 40, a value of 0.5 puts the
    // handle at 38.
    const float p = c - value * track.getHeight() / 2.0f;

    g.setColour (tessik::theme::activeColour (ColourRole::textMuted).withAlpha (0.65f));
    g.fillRect (track.getX() - 4.0f, c, track.getWidth() + 8.0f, 1.0f);

    g.setColour (dragging ? tessik::theme::activeColour (ColourRole::accentPrimary).withAlpha (0.55f) : tessik::theme::activeColour (ColourRole::accentDisplay).withAlpha (0.32f));
    g.fillRect (track.getX(), juce::jmin (c, p), track.getWidth(), std::abs (c - p));

    g.setColour (tessik::theme::activeColour (dragging ? ColourRole::accentLive : ColourRole::accentDisplay));
    g.fillRoundedRectangle (track.getX() - 6.0f, p - 4.0f, track.getWidth() + 12.0f, 8.0f, 2.0f);
}

PressurePad::PressurePad() : PerformanceControl (0.0f, 1.0f, true, "PRESS", "Pressure pad")
{
    setMouseCursor (juce::MouseCursor::DraggingHandCursor);
    setSize (96, 96);
}

void PressurePad::paintBody (juce::Graphics& g)
{
    const auto b = getLocalBounds().toFloat();
    g.setColour (tessik::theme::activeColour (ColourRole::accentSecondary).withAlpha (0.35f));
    g.drawRoundedRectangle (b.reduced (3.5f), 2.0f, 1.0f);

    const float strip = juce::jmin ((float) stripHeight, b.getHeight());
    const float top = b.getY() + strip + 2.0f;
    const float bottom = b.getBottom() - strip - 4.0f;
    const juce::Rectangle<float> area (b.getX() + 8.0f, top, juce::jmax (0.0f, b.getWidth() - 16.0f), juce::jmax (0.0f, bottom - top));
    if (area.isEmpty())
        return;

    g.setColour (tessik::theme::activeColour (ColourRole::borderSubtle).withAlpha (0.35f));
    g.fillRect (area.getX(), area.getCentreY(), area.getWidth(), 1.0f);
    g.fillRect (area.getCentreX(), area.getY(), 1.0f, area.getHeight());

    if (value > 0.0f)
    {
        const auto column = area.reduced (3.0f);
        // The column stays 3 pixels inside the area at both ends, so at a height of 96 full
        // pressure rises 36 of the area's 42 pixels.
        const float rise = value * juce::jmax (0.0f, area.getHeight() - 6.0f);
        g.setColour (tessik::theme::activeColour (ColourRole::accentSecondary).withAlpha (dragging ? 0.34f : 0.22f));
        g.fillRoundedRectangle (column.withTop (area.getBottom() - 3.0f - rise).withBottom (area.getBottom() - 3.0f), 2.0f);
    }

    // The disc grows as it climbs: at a height of 96, where the area runs from 26 to 68, 0.5 gives
    // a radius of 14 centred at 47.
    const float radius = 6.0f + 16.0f * value;
    const float y = area.getBottom() - value * area.getHeight();
    g.setColour (tessik::theme::activeColour (dragging ? ColourRole::accentLive : ColourRole::accentSecondary));
    g.fillEllipse (area.getCentreX() - radius, y - radius, 2.0f * radius, 2.0f * radius);
}
} // namespace tessik::widgets
