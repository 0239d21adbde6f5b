/*
 * Draws a row of piano keys and turns the mouse into note-on and note-off callbacks with a
 * velocity. noteAt and paint both take their geometry from keyBounds, and -1 stands for no note.
 * The pointer holds at most one note, pressedNote, which a drag moves from key to key through
 * release and press. setNoteActive and setNoteLatched change only the display and call nothing
 * back. Lighting a note starts a 30 Hz timer, which fadeTick stops once no glow is left.
 */
#include "PianoKeyboard.h"
#include "PianoKeyColours.h"
#include "tessik/theme/FocusRing.h"
#include "tessik/theme/Theme.h"
#include "tessik/type/TypeScale.h"

namespace tessik::widgets
{
namespace
{
using tessik::theme::ColourRole;

// A glow of 1 is gone after nine steps, about 0.3 s at 30 steps a second.
constexpr float fadeStep = 0.12f;
constexpr float blackWidthFactor = 0.58f;
constexpr float blackHeightFactor = 0.62f;
} // namespace

PianoKeyboard::PianoKeyboard()
{
    setTitle ("Piano keyboard");
    setHelpText ("Play audition notes.");
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
    setWantsKeyboardFocus (true);
    setSize (664, 96);
}

PianoKeyboard::~PianoKeyboard()
{
    stopTimer();
}

bool PianoKeyboard::isBlackKey (int note) noexcept
{
    // The % operator keeps the sign, so 12 is added and the remainder taken again: -1 gives 11, a
    // white key.
    switch (((note % 12) + 12) % 12)
    {
        case 1: case 3: case 6: case 8: case 10: return true;
        default: return false;
    }
}

bool PianoKeyboard::isInScale (int note) const noexcept
{
    if (scaleMask == 0x0FFF)
        return true;
    const int degree = (((note - scaleRoot) % 12) + 12) % 12;
    // Bit 0 is the root and each further bit a semitone up: with root 2 and mask 0xAB5, note 60 is
    // degree 10, whose bit is clear, so it is out of the scale.
    return (scaleMask >> degree) & 1;
}

// For a white key the result is its column; for a black key it is the column boundary the key
// straddles.
int PianoKeyboard::whiteKeysBelow (int note) const noexcept
{
    int count = 0;
    for (int n = lowestNote; n < note; ++n)
        if (! isBlackKey (n))
            ++count;
    return count;
}

int PianoKeyboard::whiteKeyCount() const noexcept
{
    // A range of a single black key has no white one; the minimum of 1 keeps keyBounds from
    // dividing by zero.
    return juce::jmax (1, whiteKeysBelow (lowestNote + keyCount));
}

juce::Rectangle<float> PianoKeyboard::keyBounds (int note) const
{
    if (note < lowestNote || note >= lowestNote + keyCount)
        return {};
    const float w = (float) getWidth() / (float) whiteKeyCount();
    const float i = (float) whiteKeysBelow (note);
    // Centred on the boundary between two white keys: with lowest note 60 and 20-pixel columns,
    // note 61 runs from 14.2 to 25.8.
    if (isBlackKey (note))
        return { i * w - 0.5f * blackWidthFactor * w, 0.0f, blackWidthFactor * w, blackHeightFactor * (float) getHeight() };
    return { i * w, 0.0f, w, (float) getHeight() };
}

int PianoKeyboard::noteAt (juce::Point<float> position) const
{
    const juce::Point<float> p ((float) (int) position.x, (float) (int) position.y);
    // Black keys are tried first because they overlap the white ones and are painted over them.
    for (int pass = 0; pass < 2; ++pass)
        for (int note = lowestNote; note < lowestNote + keyCount; ++note)
            if (isBlackKey (note) == (pass == 0) && keyBounds (note).contains (p))
                return note;
    return -1;
}

// Louder towards the top: at a height of 96, row 0 gives 1 and row 95 gives 0.2. Black keys use
// the same scale but end at about row 59, so their softest is about 0.5.
float PianoKeyboard::velocityAt (int y) const
{
    const int h = getHeight();
    if (h <= 1)
        return 0.8f;
    return juce::jlimit (0.12f, 1.0f, 0.2f + 0.8f * (1.0f - (float) y / (float) (h - 1)));
}

void PianoKeyboard::setKeyRange (int lowest, int count)
{
    // Keeps the drawn notes within 0 to 127, which the unchecked array reads in paint rely on:
    // lowest 120 with count 24 becomes 8 keys.
    lowestNote = juce::jlimit (0, 127, lowest);
    keyCount = count <= 0 ? 1 : juce::jmin (count, 128 - lowestNote);
    if (pressedNote >= 0 && (pressedNote < lowestNote || pressedNote >= lowestNote + keyCount))
        pressedNote = -1;
    repaint();
}

void PianoKeyboard::setScale (int rootNote, int mask12)
{
    scaleRoot = ((rootNote % 12) + 12) % 12;
    scaleMask = mask12 & 0x0FFF;
    repaint();
}

void PianoKeyboard::setNoteActive (int note, bool active)
{
    // The range test must come before the array is read. Setting an active note again is ignored,
    // so it does not restart the glow.
    if (! juce::isPositiveAndBelow (note, 128) || lit[(size_t) note] == active)
        return;
    lit[(size_t) note] = active;
    if (active)
    {
        fade[(size_t) note] = 1.0f;
        if (! isTimerRunning())
            startTimerHz (30);
    }
    repaint();
}

void PianoKeyboard::setNoteLatched (int note, bool isLatched)
{
    if (! juce::isPositiveAndBelow (note, 128) || latched[(size_t) note] == isLatched)
        return;
    latched[(size_t) note] = isLatched;
    repaint();
}

void PianoKeyboard::clearNotes()
{
    lit.fill (false);
    latched.fill (false);
    fade.fill (0.0f);
    pressedNote = -1;
    stopTimer();
    repaint();
}

void PianoKeyboard::fadeTick()
{
    bool anyLeft = false;
    for (auto& level : fade)
    {
        // The level falls from the moment the note lights, also while it is held, so paint shows a
        // glow only after notes shorter than the fade.
        if (level > 0.0f)
            level = juce::jmax (0.0f, level - fadeStep);
        anyLeft = anyLeft || level > 0.0f;
    }
    repaint();
    if (! anyLeft)
        stopTimer();
}

void PianoKeyboard::press (int note, float velocity)
{
    if (note < 0)
        return;
    pressedNote = note;
    startNote (note, velocity);
}

void PianoKeyboard::release (int note)
{
    if (note < 0)
        return;
    if (note == pressedNote)
        pressedNote = -1;
    endNote (note);
}

void PianoKeyboard::startNote (int note, float velocity)
{
    // A note already lit, for instance by setNoteActive, still reaches onNoteOn. Since the flag is
    // set first, activating the same note from inside the callback does nothing.
    if (note < 128 && ! lit[(size_t) note])
    {
        lit[(size_t) note] = true;
        fade[(size_t) note] = 1.0f;
        if (! isTimerRunning())
            startTimerHz (30);
        repaint();
    }
    if (onNoteOn)
        onNoteOn (note, velocity);
}

void PianoKeyboard::endNote (int note)
{
    if (note < 128 && lit[(size_t) note])
    {
        lit[(size_t) note] = false;
        repaint();
    }
    if (onNoteOff)
        onNoteOff (note);
}

void PianoKeyboard::mouseDown (const juce::MouseEvent& event)
{
    grabKeyboardFocus();
    press (noteAt (event.position), velocityAt (event.y));
}

void PianoKeyboard::mouseDrag (const juce::MouseEvent& event)
{
    const int note = noteAt (event.position);
    if (note == pressedNote)
        return;
    // The old note ends before the new one starts, so the pointer plays one at a time. Off the
    // keys note is -1: the held note is released, press does nothing, and coming back onto a key
    // plays it.
    release (pressedNote);
    press (note, velocityAt (event.y));
}

void PianoKeyboard::mouseUp (const juce::MouseEvent&)
{
    release (pressedNote);
}

void PianoKeyboard::mouseExit (const juce::MouseEvent&)
{
    // With a button down the exit belongs to a drag, and mouseDrag and mouseUp look after the
    // note.
    if (! juce::ModifierKeys::getCurrentModifiersRealtime().isAnyMouseButtonDown())
        release (pressedNote);
    if (hoverNote != -1)
    {
        hoverNote = -1;
        repaint();
    }
}

void PianoKeyboard::mouseMove (const juce::MouseEvent& event)
{
    const int note = noteAt (event.position);
    if (note == hoverNote)
        return;
    hoverNote = note;
    repaint();
}

void PianoKeyboard::resized()
{
    repaint();
}

void PianoKeyboard::paint (juce::Graphics& g)
{
    const float H = (float) getHeight();
    g.fillAll (tessik::theme::activeColour (ColourRole::surfacePanel));
    if (getWidth() <= 0 || getHeight() <= 0)
        return;

    const auto ringColour = tessik::theme::activeColour (ColourRole::accentPrimary).withAlpha (0.9f);
    const auto keys = pianoKeyColours (tessik::theme::activeTheme());

    for (int note = lowestNote; note < lowestNote + keyCount; ++note)
    {
        if (isBlackKey (note))
            continue;
        const auto key = keyBounds (note);
        const juce::Rectangle<float> r (key.getX() + 1.0f, 1.0f, juce::jmax (key.getWidth() - 2.0f, 0.0f), juce::jmax (H - 2.0f, 0.0f));
        const bool on = lit[(size_t) note];
        const bool inScale = isInScale (note);

        auto fill = inScale ? keys.whiteKey : keys.whiteKeyOutOfScale;
        if (note == hoverNote && ! on)
            fill = fill.interpolatedWith (keys.blackKey, 0.06f);
        if (on)
            fill = keys.litKey;
        g.setColour (fill);
        g.fillRoundedRectangle (r, 2.0f);

        // A lit key hides both the glow and the latch ring; they show once it is no longer lit.
        if (! on && fade[(size_t) note] > 0.0f)
        {
            g.setColour (tessik::theme::activeColour (ColourRole::accentPrimary).withAlpha (0.55f * fade[(size_t) note]));
            g.fillRoundedRectangle (r, 2.0f);
        }

        g.setColour (tessik::theme::activeColour (ColourRole::surfaceBase).withAlpha (on ? 0.12f : 0.22f));
        g.fillRect (r.withTop (juce::jmax (r.getY(), r.getBottom() - 4.0f)));

        if (latched[(size_t) note] && ! on)
        {
            g.setColour (ringColour);
            g.drawRoundedRectangle (r.reduced (1.5f), 2.0f, 2.5f);
        }
        g.setColour (tessik::theme::activeColour (ColourRole::borderSubtle).withAlpha (0.4f));
        g.drawRoundedRectangle (r, 2.0f, 1.0f);

        if (note % 12 == 0)
        {
            const int keyHeight = (int) r.getHeight();
            // The label takes about a third of the key and at least 20 pixels, unless the key is
            // shorter: a key 94 pixels high gives 30, and the box then runs from 67 to 93.
            const int labelHeight = juce::jmin (juce::jmax (20, (int) (0.32f * r.getHeight())), keyHeight);
            const juce::Rectangle<int> box ((int) r.getX(), (int) r.getBottom() - labelHeight + 2, (int) r.getWidth(),
                                            juce::jmax (0, labelHeight - 4));
            const auto colour = on ? keys.litLabel : inScale ? keys.label : keys.labelOutOfScale;
            // Octaves are numbered so that note 60 reads C4: 60 / 12 - 1.
            tessik::type::drawText (g, tessik::type::style::keyLabel, "C" + juce::String (note / 12 - 1), box, colour, juce::Justification::centred);
        }
    }

    for (int note = lowestNote; note < lowestNote + keyCount; ++note)
    {
        if (! isBlackKey (note))
            continue;
        const auto key = keyBounds (note);
        const juce::Rectangle<float> r (key.getX() + 1.0f, 1.0f, juce::jmax (key.getWidth() - 2.0f, 0.0f),
                                        juce::jmax (blackHeightFactor * H - 2.0f, 0.0f));
        const bool on = lit[(size_t) note];

        auto fill = isInScale (note) ? keys.blackKey : keys.blackKeyOutOfScale;
        if (note == hoverNote && ! on)
            fill = fill.interpolatedWith (keys.whiteKey, 0.12f);
        if (on)
            fill = keys.litKey;
        g.setColour (fill);
        g.fillRoundedRectangle (r, 2.0f);

        if (! on && fade[(size_t) note] > 0.0f)
        {
            g.setColour (tessik::theme::activeColour (ColourRole::accentPrimary).withAlpha (0.6f * fade[(size_t) note]));
            g.fillRoundedRectangle (r, 2.0f);
        }

        g.setColour (on ? tessik::theme::activeColour (ColourRole::accentPrimaryText).withAlpha (0.25f) : juce::Colour (0xffffffff).withAlpha ((juce::uint8) 18));
        g.fillRect (r.withHeight (juce::jmin (2.0f, r.getHeight())));

        if (latched[(size_t) note] && ! on)
        {
            g.setColour (ringColour);
            g.drawRoundedRectangle (r.reduced (1.5f), 2.0f, 2.5f);
        }
        g.setColour (on ? tessik::theme::activeColour (ColourRole::accentPrimaryText) : tessik::theme::activeColour (ColourRole::borderSubtle).withAlpha (0.6f));
        g.drawRoundedRectangle (r, 2.0f, 1.0f);
    }
    // Painted last, so that no key covers the ring.
    tessik::theme::paintFocusRingIfFocused (g, getLocalBounds().toFloat().reduced (1.0f), *this, 0, 2.0f);
}
} // namespace tessik::widgets
