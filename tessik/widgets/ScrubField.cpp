/*
 * Turns a JUCE slider into a value field that is scrubbed, typed into, and used as a drop target
 * for modulation sources. Depending on usesTrack(), a drag either changes the value by relative
 * mouse movement through the base slider, or moves it to the pointer's place on the painted track
 * through followTrack(). The base class still gets the press and release in both modes, because
 * they begin and end the drag. Typing goes through an inline editor whose callbacks carry a
 * ticket, so only the current editor can change the field. The mouse code relies on track and
 * valueTextBounds and treats either one as absent while it is empty.
 */
#include "ScrubField.h"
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
// Only a starting size for each kind; kinds without a case, 1 among them, start at 160 x 24.
juce::Point<int> initialSize (int kind)
{
    switch (kind)
    {
        case 0: return { 104, 24 };
        case 2: return { 104, 24 };
        case 3: return { 104, 48 };
        case 4: return { 216, 24 };
        case 5: return { 48, 152 };
        default: return { 160, 24 };
    }
}

// Grows the rectangle by dx and dy on each side: 100 x 20 at (10, 10) with 4 and 2 becomes 108 x
// 24 at (6, 8). Negative amounts shrink it, and the size stops at 0.
juce::Rectangle<int> grownOrEmpty (juce::Rectangle<int> r, int dx, int dy)
{
    return { r.getX() - dx, r.getY() - dy, juce::jmax (0, r.getWidth() + 2 * dx), juce::jmax (0, r.getHeight() + 2 * dy) };
}
} // namespace

ScrubField::ScrubField (int fieldKind, bool isBipolar)
    : ValueControlMenu (static_cast<juce::Slider&> (*this)), kind (fieldKind), bipolar (isBipolar), valueFormatter (twoDecimals)
{
    setSliderStyle (kind == 4 ? juce::Slider::LinearHorizontal : juce::Slider::LinearVertical);
    setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    // The two modes exclude each other: track kinds put the value where the pointer is, the others
    // count only how far and fast it moves.
    setVelocityBasedMode (! usesTrack());
    // The false stops modifier keys from swapping the drag mode, which leaves Alt free for the
    // reset in mouseDown() and Shift for fine steps.
    setVelocityModeParameters (1.0, 1, 0.0, false, juce::ModifierKeys::ctrlAltCommandModifiers);
    setSliderSnapsToMousePosition (usesTrack());
    setWantsKeyboardFocus (true);
    setMouseCursor (kind == 4 ? juce::MouseCursor::LeftRightResizeCursor : juce::MouseCursor::UpDownResizeCursor);

    const auto size = initialSize (kind);
    setSize (size.x, size.y);
}

ScrubField::~ScrubField()
{
    // No pulse may arrive once the field's members start to go, as the timer writes to the field
    // through a pointer.
    pulseTimer.stopTimer();
}

void ScrubField::attachToParameter (juce::AudioProcessorValueTreeState& tree, const juce::String& parameterId)
{
    if (tree.getParameter (parameterId) == nullptr)
        return; // no such parameter: the control stays as it is
    // The old binding goes first: it would write the new parameter's value, which the new binding
    // sets on the field, into the parameter it leaves.
    attachment.reset();
    attachment = std::make_unique<SliderParameterBinding> (tree, parameterId, *this);
    boundParameter = tree.getParameter (parameterId);
}

void ScrubField::setLabel (juce::String text)
{
    label = std::move (text);
    setTitle (label);
    repaint();
}

void ScrubField::setDescription (juce::String text)
{
    description = std::move (text);
    updateTooltip();
}

void ScrubField::setValueFormatter (std::function<juce::String (double)> formatter)
{
    // An empty formatter is replaced by the default, so valueFormatter can be called without a
    // check.
    valueFormatter = formatter ? std::move (formatter) : std::function<juce::String (double)> (twoDecimals);
    repaint();
}

void ScrubField::setTextParser (std::function<std::optional<double> (const juce::String&)> parser)
{
    textParser = std::move (parser);
}

void ScrubField::setModulationInfoCallbacks (std::function<juce::String()> describeFn, std::function<void()> removeFn)
{
    describe = std::move (describeFn);
    onRemove = std::move (removeFn);
    updateTooltip();
    repaint();
}

void ScrubField::setDepthCallbacks (std::function<float()> getter, std::function<void()> begin, std::function<void (float)> setter,
                                    std::function<void()> end)
{
    depthGetter = std::move (getter);
    depthBegin = std::move (begin);
    depthSetter = std::move (setter);
    depthEnd = std::move (end);
    updateTooltip();
    repaint();
}

void ScrubField::setSourceDotProvider (std::function<std::vector<SourceDot>()> provider)
{
    sourceDotProvider = std::move (provider);
    repaint();
}

void ScrubField::setOnSourceDropped (std::function<void (int)> callback) { onSourceDropped = std::move (callback); }

void ScrubField::setSourceHighlight (bool on, juce::Colour colour)
{
    // Repeating the current state costs no repaint.
    if (on == sourceHighlightOn && colour == sourceHighlightColour)
        return;
    sourceHighlightOn = on;
    sourceHighlightColour = colour;
    repaint();
}

void ScrubField::setAcceptsModulationDrops (bool accepts)
{
    acceptsDrops = accepts;
    if (! accepts)
    {
        // Both marks go at once, so a field that stops accepting drops during a drag is not still
        // painted as a target.
        dropHover = false;
        sourceHighlightOn = false;
    }
    repaint();
}

void ScrubField::setMidiLearnActive (bool active)
{
    midiLearnActive = active;
    if (active)
    {
        pulseTimer.startTimerHz (30);
    }
    else
    {
        pulseTimer.stopTimer();
        // The next learn starts its pulse from the beginning.
        pulsePhase = 0.0f;
    }
    repaint();
}

void ScrubField::PulseTimer::timerCallback()
{
    // At 30 ticks a second the phase goes round once in about a second. Subtracting the floor
    // keeps it below 1 and carries the remainder over, so 1.02 becomes 0.02.
    field->pulsePhase += 1.0f / 30.0f;
    field->pulsePhase -= std::floor (field->pulsePhase);
    field->repaint();
}

void ScrubField::updateTooltip()
{
    setTooltip (composeTooltip());
}

juce::String ScrubField::getTooltip()
{
    // Composed afresh for each request, because the text from describe() can change without any
    // setter of this field being called.
    return composeTooltip();
}

juce::String ScrubField::composeTooltip()
{
    juce::String status;
    if (describe)
        if (auto text = describe(); text.isNotEmpty())
            status = text + "  -  click badge or right-click for depth";

    auto tip = description;
    // The line break is added only between two texts: a status without a description stands alone,
    // and an empty status leaves the description unchanged.
    if (status.isNotEmpty())
        tip += (tip.isNotEmpty() ? "\n" : "") + status;
    return tip;
}

int ScrubField::sourceFromDescription (const juce::var& desc)
{
    return source_drag::sourceFromDescription (desc, 7);
}

void ScrubField::followShift (const juce::MouseEvent& e)
{
    // Shift cuts the sensitivity to a tenth. This runs on the press and on each drag step, so
    // pressing or letting go of Shift halfway through a scrub takes effect at once.
    if (! usesTrack())
        setVelocityModeParameters (e.mods.isShiftDown() ? 0.1 : 1.0, 1, 0.0, false, juce::ModifierKeys::ctrlAltCommandModifiers);
}

bool ScrubField::isOnValueText (juce::Point<int> position) const
{
    // The text can be hit 4 pixels above and below its bounds. The empty test comes first, since
    // growing a rectangle of zero height would give it 8 pixels to hit.
    return ! valueTextBounds.isEmpty() && grownOrEmpty (valueTextBounds, 0, 4).contains (position);
}

void ScrubField::mouseMove (const juce::MouseEvent& e)
{
    if (! editing && isOnValueText (e.getPosition()))
        setMouseCursor (juce::MouseCursor::IBeamCursor);
    else
        setMouseCursor (kind == 4 ? juce::MouseCursor::LeftRightResizeCursor : juce::MouseCursor::UpDownResizeCursor);
    juce::Slider::mouseMove (e);
}

void ScrubField::mouseEnter (const juce::MouseEvent& e)
{
    hovered = true;
    repaint();
    juce::Slider::mouseEnter (e);
}

void ScrubField::mouseExit (const juce::MouseEvent& e)
{
    hovered = false;
    repaint();
    juce::Slider::mouseExit (e);
}

double ScrubField::snapValue (double attemptedValue, DragMode dragMode)
{
    // The framework's press runs a drag step towards where its own layout puts the pointer, which
    // is not where the track is painted: a press keeps the value, the field moves it itself.
    if (pressing)
        return getValue();
    return juce::Slider::snapValue (attemptedValue, dragMode);
}

void ScrubField::followTrack (juce::Point<float> position)
{
    if (track.isEmpty())
        return;
    // The slider's own mapping turns the proportion into a value, so a skewed range is respected.
    // The synchronous notification lets listeners follow each step of the drag.
    setValue (proportionOfLengthToValue (scrub_track::proportionAt (track, position)), juce::sendNotificationSync);
}

void ScrubField::mouseDown (const juce::MouseEvent& e)
{
    // Cleared before the early returns below, so that a right-click or Alt-click cannot leave an
    // old press behind for mouseUp() to act on.
    pressOnTrack = pressOnValueText = false;
    if (e.mods.isPopupMenu())
    {
        showContextMenu();
        return;
    }

    if (e.mods.isAltDown())
    {
        // Alt-click resets the value and returns before the base class sees the press, so no drag
        // starts.
        setValueAsGesture (*this, getDoubleClickReturnValue());
        return;
    }

    if (! editing)
    {
        followShift (e);
        dragging = true;
        repaint();
    }
    // The base slider starts no drag when it is disabled or its range is empty; this repeats that
    // condition, so later steps know whether a drag is open.
    sliderDragRunning = isEnabled() && getMaximum() > getMinimum();
    {
        // Holds the value for this one call only. Left on, it would also stop the relative drags,
        // whose steps pass through snapValue().
        const juce::ScopedValueSetter<bool> holdValue (pressing, true);
        juce::Slider::mouseDown (e); // begins the drag and its host gesture
    }
    if (usesTrack() && sliderDragRunning && ! editing)
    {
        // The value text wins where it overlaps the track. A press on the track moves the value at
        // once; one on the text waits, as it may turn out to be a click to type.
        pressOnValueText = isOnValueText (e.getPosition());
        pressOnTrack = ! pressOnValueText && scrub_track::isOnTrack (track, e.position, 5.0f);
        if (pressOnTrack)
            followTrack (e.position);
    }
}

void ScrubField::mouseDrag (const juce::MouseEvent& e)
{
    if (! editing)
        followShift (e);
    if (! usesTrack())
    {
        juce::Slider::mouseDrag (e);
        return;
    }
    // From the value or the label the thumb follows once the pointer has really moved.
    if (sliderDragRunning && ! editing && (pressOnTrack || e.mouseWasDraggedSinceMouseDown()))
        followTrack (e.position);
}

void ScrubField::mouseUp (const juce::MouseEvent& e)
{
    // Worked out before the flags it depends on are cleared. Only track kinds set
    // pressOnValueText, so the other kinds open typing by a double-click.
    const bool openTyping = pressOnValueText && ! e.mouseWasDraggedSinceMouseDown() && ! editing;
    dragging = false;
    sliderDragRunning = false;
    pressOnTrack = pressOnValueText = false;
    repaint();
    juce::Slider::mouseUp (e);
    // Opened after the base class has handled the release, so the drag is over before typing
    // starts.
    if (openTyping)
        enterEditMode();
}

void ScrubField::mouseDoubleClick (const juce::MouseEvent& e)
{
    if (isOnValueText (e.getPosition()))
        enterEditMode();
    else
        setValueAsGesture (*this, getDoubleClickReturnValue(), sliderDragRunning); // the second press began a scrub
}

void ScrubField::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    // The panel gets the wheel first; the value changes only when handOnToPanel() returns false.
    if (! wheel_in_panel::handOnToPanel (*this, e, wheel))
        juce::Slider::mouseWheelMove (e, wheel);
}

bool ScrubField::keyPressed (const juce::KeyPress& key)
{
    return keyPressedAsGesture (*this, key);
}

void ScrubField::focusGained (FocusChangeType)
{
    repaint();
}

void ScrubField::focusLost (FocusChangeType)
{
    repaint();
}

juce::Rectangle<int> ScrubField::innerArea() const
{
    return { 8, 2, juce::jmax (0, getWidth() - 16), juce::jmax (0, getHeight() - 4) };
}

void ScrubField::resized()
{
    juce::Slider::resized();
    // An editor open during a resize moves to the whole inner area, even if it was opened over the
    // value text alone.
    if (auto* editor = inlineEditor.get())
        editor->setBounds (innerArea());
}

std::optional<double> ScrubField::parse (const juce::String& text) const
{
    // A parser set by the owner replaces the standard reading completely, including when it
    // returns no value.
    if (textParser)
        return textParser (text);
    return readValueText (boundParameter, text, getMinimum(), getMaximum());
}

void ScrubField::enterEditMode()
{
    if (editing)
        return;
    editing = true;

    inline_value_editor::Config config;
    config.text = valueFormatter (getValue());
    config.font = tessik::type::font (tessik::type::style::value);
    config.justification = valueJustification;
    config.border = juce::BorderSize<int> (0);

    // Taken before the editor opens and stored in both callbacks, so a late call from an earlier
    // editor no longer matches and is ignored.
    const int ticket = inlineEditor.nextTicket();
    juce::Component::SafePointer<ScrubField> safe (this);
    config.unchangedTextCancels = true;
    // The opening text is copied along, so that commitTypedText() can pass both the typed and the
    // original text on for reading. The safe pointer covers a field deleted while its editor was
    // open.
    config.commit = [safe, ticket, shown = config.text] (const juce::String& text)
    {
        if (auto* field = safe.getComponent())
            field->commitTypedText (ticket, text, shown);
    };
    config.cancel = [safe, ticket]
    {
        if (auto* field = safe.getComponent(); field != nullptr && field->inlineEditor.isCurrent (ticket))
            field->closeEditor();
    };

    const auto bounds = valueTextBounds.isEmpty() ? innerArea() : grownOrEmpty (valueTextBounds, 4, 2);
    inlineEditor.open (inline_value_editor::begin (*this, bounds, std::move (config)));
    repaint();
}

void ScrubField::closeEditor()
{
    inlineEditor.close();
    editing = false;
    repaint();
}

void ScrubField::commitTypedText (int ticket, const juce::String& typed, const juce::String& shown)
{
    if (! inlineEditor.isCurrent (ticket))
        return;

    closeEditor();
    const auto read = [this] (const juce::String& text) { return parse (text); };
    // Text that gives no value, or an infinite or NaN one, leaves the field as it was; the editor
    // has already closed by then.
    if (auto value = readTypedText (typed, shown, read, getMinimum(), getMaximum(), valueFormatter); value && std::isfinite (*value))
        setValueAsGesture (*this, *value, sliderDragRunning);
}

bool ScrubField::isInterestedInDragSource (const SourceDetails& details)
{
    const int source = sourceFromDescription (details.description);
    // Sources outside 1 to 7 are turned away here, and itemDropped() tests the range again before
    // reporting one.
    return acceptsDrops && source >= 1 && source <= 7;
}

void ScrubField::itemDragEnter (const SourceDetails&)
{
    dropHover = true;
    repaint();
}

void ScrubField::itemDragExit (const SourceDetails&)
{
    dropHover = false;
    repaint();
}

void ScrubField::itemDropped (const SourceDetails& details)
{
    dropHover = false;
    const int source = sourceFromDescription (details.description);
    if (onSourceDropped && source >= 1 && source <= 7)
    {
        // The owner's callback may rebuild its view and delete this field, so nothing of it is
        // touched afterwards without this check.
        juce::Component::SafePointer<ScrubField> safe (this);
        onSourceDropped (source);
        if (safe == nullptr)
            return;
        // The menu opens from a later message, once the drop has been fully handled. The field can
        // disappear in between, so the pointer is tested again.
        juce::MessageManager::callAsync ([safe]
        {
            if (auto* field = safe.getComponent())
                field->showContextMenu();
        });
    }
    repaint();
}
} // namespace tessik::widgets
