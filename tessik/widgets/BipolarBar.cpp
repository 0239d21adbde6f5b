/*
 * Edits and paints a signed amount. Dragging, the wheel, keys, resets and typed text all end in
 * userSet, which clamps, drops unchanged values and calls onValueChange. One-shot edits reach it
 * through setAsGesture; a drag opens its gesture in mouseDown and closes it on release, on exit or
 * through endDrag, with the dragging flag marking it as open. The owner's setValue bypasses all
 * this and reports nothing. layOutReadout keeps the rectangles that painting and the press test
 * both read.
 */
#include "BipolarBar.h"
#include "BipolarBarColours.h"
#include "WheelInScrollingPanel.h"
#include "TypedValueText.h"
#include "ValueTextReader.h"
#include "tessik/theme/Theme.h"
#include "tessik/type/TypeScale.h"

namespace tessik::widgets
{
namespace
{
using tessik::theme::ColourRole;

// Rounds to whole percent: 0.354 gives 35 and -0.004 gives 0. The texts test this rounded number
// for zero, since "%+d" would otherwise print "+0".
int percentOf (float value)
{
    return juce::roundToInt (value * 100.0f);
}
} // namespace

BipolarBar::BipolarBar()
{
    setTooltip ("Adjust signed amount.");
    setTitle ("Bipolar amount");
    setSize (328, 44);
}

BipolarBar::~BipolarBar() = default;

void BipolarBar::setValue (float newValue)
{
    // NaN and infinity become 0, so they never reach the painting arithmetic.
    const float next = std::isfinite (newValue) ? juce::jlimit (-1.0f, 1.0f, newValue) : 0.0f;
    // Rows refresh their bars on every page tick: a bar that keeps its value costs no frame.
    if (next == value)
        return;
    value = next;
    repaint();
}

void BipolarBar::setEditable (bool shouldBeEditable)
{
    if (editable == shouldBeEditable)
        return;
    editable = shouldBeEditable;
    setMouseCursor (editable ? juce::MouseCursor::LeftRightResizeCursor : juce::MouseCursor::NormalCursor);
    setWantsKeyboardFocus (editable);
}

void BipolarBar::setShowValueReadout (bool shouldShow)
{
    showValueReadout = shouldShow;
    layOutReadout();
    repaint();
}

void BipolarBar::setBarWidth (int width)
{
    // Stays at 1 or more because valueAt divides by half of it.
    barWidth = width < 2 ? 1 : width;
    layOutReadout();
    repaint();
}

// At the default width of 272, h is 136: x = 0 gives -1, x = 136 gives 0, x = 204 gives 0.5, and
// positions past 272 are held at 1.
float BipolarBar::valueAt (int x) const noexcept
{
    const float h = (float) barWidth / 2.0f;
    return juce::jlimit (-1.0f, 1.0f, ((float) x - h) / h);
}

juce::String BipolarBar::readoutText (float v)
{
    const int n = percentOf (v);
    return n == 0 ? juce::String ("0%") : juce::String::formatted ("%+d%%", n);
}

void BipolarBar::userSet (float newValue)
{
    if (! std::isfinite (newValue))
        return;
    newValue = juce::jlimit (-1.0f, 1.0f, newValue);
    // A nearly equal value sends no onValueChange, so small pointer movements that map to the same
    // amount stay silent.
    if (juce::approximatelyEqual (newValue, value))
        return;
    value = newValue;
    repaint();
    if (onValueChange)
        onValueChange (value);
}

// Start and end are sent even when userSet drops the value, so a right-arrow press at +100% gives
// an empty gesture.
void BipolarBar::setAsGesture (float newValue)
{
    if (onGestureStart)
        onGestureStart();
    userSet (newValue);
    if (onGestureEnd)
        onGestureEnd();
}

void BipolarBar::mouseMove (const juce::MouseEvent& e)
{
    if (! editable)
        return;
    setMouseCursor (isOnReadout (e.getPosition()) ? juce::MouseCursor::IBeamCursor
                                                                                   : juce::MouseCursor::LeftRightResizeCursor);
}

void BipolarBar::mouseEnter (const juce::MouseEvent&)
{
    if (! editable)
        return;
    hovered = true;
    repaint();
}

void BipolarBar::mouseExit (const juce::MouseEvent&)
{
    hovered = false;
    // A drag that leaves the bar ends its edit here, so the gesture is always closed.
    if (dragging)
    {
        // Cleared before the callback, so later drag events move nothing and the release does not
        // end the gesture a second time.
        dragging = false;
        if (onGestureEnd)
            onGestureEnd();
    }
    repaint();
}

void BipolarBar::mouseDown (const juce::MouseEvent& e)
{
    // The readout lies right of the bar, where the pointer means +100%: a press on it (the first
    // of a double-click that opens typing there) must leave the amount as it is.
    if (! editable || isOnReadout (e.getPosition()))
        return;
    dragging = true;
    if (onGestureStart)
        onGestureStart();
    // The amount jumps to the pointer at once, inside the gesture just opened.
    userSet (valueAt (e.getPosition().x));
}

void BipolarBar::mouseDrag (const juce::MouseEvent& e)
{
    if (editable && dragging)
        userSet (valueAt (e.getPosition().x));
}

void BipolarBar::mouseUp (const juce::MouseEvent&)
{
    // Also when the bar stopped being editable meanwhile: the edit that began is ended.
    endDrag();
}

// Does nothing unless a drag is open, so the release and the owner may both call it and
// onGestureEnd still comes once.
void BipolarBar::endDrag()
{
    if (! dragging)
        return;
    dragging = false;
    if (onGestureEnd)
        onGestureEnd();
}

void BipolarBar::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    // The panel is asked before editable is tested, so a read-only bar still offers it the wheel.
    if (wheel_in_panel::handOnToPanel (*this, e, wheel) || ! editable)
        return;
    const float delta = wheel.deltaY * (wheel.isReversed ? -1.0f : 1.0f);
    // The factor is 0.1 per unit of deltaY: a delta of 0.5 moves the amount by 0.05, or five
    // percent.
    setAsGesture (value + 5.0f * 0.02f * delta);
}

bool BipolarBar::keyPressed (const juce::KeyPress& key)
{
    if (! editable)
        return false;

    // Arrows step by two percent, and Return or Space resets to 0. Other keys return false, so
    // JUCE can offer them to the parent.
    const int code = key.getKeyCode();
    if (code == juce::KeyPress::leftKey || code == juce::KeyPress::downKey)
        setAsGesture (value - 0.02f);
    else if (code == juce::KeyPress::rightKey || code == juce::KeyPress::upKey)
        setAsGesture (value + 0.02f);
    else if (code == juce::KeyPress::returnKey || code == juce::KeyPress::spaceKey)
        setAsGesture (0.0f);
    else
        return false;
    return true;
}

void BipolarBar::focusGained (FocusChangeType)
{
    repaint();
}

void BipolarBar::focusLost (FocusChangeType)
{
    repaint();
}

void BipolarBar::mouseDoubleClick (const juce::MouseEvent& e)
{
    if (! editable)
        return;
    if (isOnReadout (e.getPosition()))
        openReadoutEditor();
    else
        setAsGesture (0.0f);
}

void BipolarBar::openReadoutEditor()
{
    inline_value_editor::Config config;
    const int n = percentOf (value);
    // The editor opens without the percent sign: 0.35 shows as "+35".
    config.text = n == 0 ? juce::String ("0") : juce::String::formatted ("%+d", n);
    config.font = tessik::type::font (tessik::type::style::value);
    config.justification = juce::Justification::centredLeft;

    // Both callbacks carry this ticket, so one from an editor that is no longer current is
    // ignored; the SafePointer covers a bar deleted meanwhile.
    const int ticket = inlineEditor.nextTicket();
    juce::Component::SafePointer<BipolarBar> safe (this);
    config.unchangedTextCancels = true;
    // The readout is captured now, so the typed text is interpreted against what was shown at
    // opening even if the value changes during typing.
    config.commit = [safe, ticket, shown = readoutText (value)] (const juce::String& text)
    {
        if (auto* bar = safe.getComponent())
            bar->commitTypedText (ticket, typedTextInShownUnit (text, shown));
    };
    config.cancel = [safe, ticket]
    {
        if (auto* bar = safe.getComponent(); bar != nullptr && bar->inlineEditor.isCurrent (ticket))
        {
            bar->inlineEditor.close();
            bar->repaint();
        }
    };
    inlineEditor.open (inline_value_editor::begin (*this, readoutArea, std::move (config)));
}

void BipolarBar::commitTypedText (int ticket, const juce::String& text)
{
    if (! inlineEditor.isCurrent (ticket))
        return;

    // Closed before the value is set, so the owner's callbacks run after the slot has let go of
    // this edit.
    inlineEditor.close();
    // Typed numbers are percentages: -20 becomes -0.2. Text that yields no number leaves the
    // amount alone and sends no gesture.
    if (auto parsed = readValueText (nullptr, text, -100.0, 100.0))
        setAsGesture ((float) (*parsed * 0.01));
    repaint();
}

void BipolarBar::paint (juce::Graphics& g)
{
    const auto& theme = tessik::theme::activeTheme();
    const auto bounds = getLocalBounds().toFloat();
    // A component narrower than barWidth shrinks the track to fit.
    const float w = (float) juce::jmin (getWidth(), barWidth);
    const float left = bounds.getX();
    const float c = left + w / 2.0f;
    const float midY = bounds.getCentreY();
    const juce::Rectangle<float> track (left, midY - 4.0f, w, 8.0f);

    const auto colours = bipolarBarColours (theme);
    g.setColour (colours.track);
    g.fillRoundedRectangle (track, 2.0f);

    const bool focused = hasKeyboardFocus (false);
    if (editable && (hovered || dragging || focused))
    {
        g.setColour (theme.colour (focused ? ColourRole::borderFocus : ColourRole::textMuted));
        g.drawRoundedRectangle (track.expanded (2.0f), 2.0f, focused ? 2.0f : 1.0f);
    }

    // The fill grows from the centre: at -0.5 on a 272-pixel track, span is 68 and the fill runs
    // from 68 to 136.
    const float span = std::abs (value) * w / 2.0f;
    if (span > 0.0f)
    {
        g.setColour (colours.fill);
        g.fillRoundedRectangle (value > 0.0f ? juce::Rectangle<float> (c, track.getY(), span, 8.0f)
                                             : juce::Rectangle<float> (c - span, track.getY(), span, 8.0f),
                                2.0f);
    }

    // The centre mark is painted after the fill, so it stays visible at every amount.
    g.setColour (theme.colour (ColourRole::textMuted));
    g.fillRect (juce::Rectangle<float> (1.0f, 22.0f).withCentre ({ c, midY }));

    if (! showValueReadout || readoutBox.isEmpty())
        return;

    tessik::type::drawText (g, tessik::type::style::value, readoutText (value), readoutBox,
                            theme.colour (ColourRole::textPrimary), juce::Justification::centredLeft);
}

void BipolarBar::resized()
{
    layOutReadout();
}

// The press guard reads the readout's place, so it is laid out with the bar, not when painted: a
// press may come before the first paint or between a resize and the repaint.
void BipolarBar::layOutReadout()
{
    if (! showValueReadout)
    {
        // Empty rectangles also make isOnReadout false, so no press is held back for a hidden
        // readout.
        readoutBox = readoutArea = {};
        return;
    }

    const float w = (float) juce::jmin (getWidth(), barWidth);
    const float r = (float) getWidth() - w;
    const float gap = juce::jmin (r, 8.0f);
    // At 328 pixels wide with a 272-pixel bar, r is 56 and gap 8, so the box starts at 280 and is
    // 48 wide. At 275, r and gap are both 3, the width is 0 and typing is off.
    readoutBox = { juce::roundToInt (w + gap), 0, juce::jmax (0, juce::roundToInt (juce::jmin (r - gap, 48.0f))), getHeight() };
    // No room beside the bar: no readout to type into.
    readoutArea = readoutBox.isEmpty() ? juce::Rectangle<int>() : readoutBox.expanded (2);
}
} // namespace tessik::widgets
