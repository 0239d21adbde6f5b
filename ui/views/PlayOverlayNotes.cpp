#include "PlayOverlay.h"

#include "processor/QuarlowAudioProcessor.h"

namespace quarlow::ui::widgets
{
namespace
{
constexpr int firstLitKey = 36, lastLitKey = 59;

bool processorHolds (const QuarlowAudioProcessor& processor, int note)
{
    return ((processor.heldNoteMask[note / 64].load() >> (note % 64)) & 1u) != 0;
}
} // namespace

float PlayOverlay::playedVelocity (float velocity) const
{
    return juce::jlimit (0.05f, 1.0f, velocity * velocitySlider.getValue());
}

void PlayOverlay::relightKey (int note)
{
    // The grid's preview sounds straight to the voice, outside the held-note mask: its key stays
    // lit for as long as the preview lasts, not only until the next poll.
    if (note >= firstLitKey && note <= lastLitKey)
        keyboard.setNoteActive (note, heldKeys[(size_t) note] || note == previewingNote || processorHolds (processor, note));
}

void PlayOverlay::previewNote (int note, float velocity)
{
    if (! notePreviewTab.getToggleState())
        return;
    note = juce::jlimit (0, 127, note);
    if (note == previewingNote)
        return;
    stopNotePreview();
    previewingNote = note;
    keyboard.setNoteActive (note, true);
    processor.queueDirectNoteOn (note, playedVelocity (velocity));
}

void PlayOverlay::stopNotePreview()
{
    if (previewingNote < 0)
        return;
    const int n = previewingNote;
    previewingNote = -1;
    processor.queueDirectNoteOff (n);
    relightKey (n);
}

void PlayOverlay::keyDown (int note, float velocity)
{
    note = juce::jlimit (0, 127, note);
    heldKeys[(size_t) note] = true;
    keyboard.setNoteActive (note, true);
    if (latchCopy)
        keyboard.setNoteLatched (note, true);
    processor.queueNoteOn (note, playedVelocity (velocity));
}

void PlayOverlay::keyUp (int note)
{
    if (note < 0 || note > 127)
        return;
    // The processor's latch, not the page's copy of it: a host's all-notes-off ends the latch
    // between two polls, and a key let go in that gap must reach the processor as a release.
    if (processor.latchNotes.load())
    {
        // Latched: the note sounds on and the key stays lit until the latch or the page lets go.
        keyboard.setNoteActive (note, true);
        keyboard.setNoteLatched (note, true);
        return;
    }
    heldKeys[(size_t) note] = false;
    keyboard.setNoteActive (note, false);
    keyboard.setNoteLatched (note, false);
    processor.queueNoteOff (note);
}

void PlayOverlay::releaseHeldNotes()
{
    stopNotePreview();
    for (int note = 0; note < 128; ++note)
        if (std::exchange (heldKeys[(size_t) note], false))
            processor.queueNoteOff (note);
    keyboard.clearNotes();
    // The sounding note's mark went with the rest: the next poll puts it back.
    lastPerformNote = -1;
}

void PlayOverlay::forgetLatchedKeys()
{
    // The processor let go of every held note when the latch went off (its own switch or a
    // host's all-notes-off): the keys the page kept for the latch are no longer held.
    for (int note = 0; note < 128; ++note)
    {
        if (! std::exchange (heldKeys[(size_t) note], false))
            continue;
        keyboard.setNoteLatched (note, false);
        keyboard.setNoteActive (note, note == previewingNote || processorHolds (processor, note));
    }
    if (lastPerformNote >= 0)
        keyboard.setNoteLatched (lastPerformNote, true);
}

void PlayOverlay::returnControllersToRest (bool onlyWhereMoved)
{
    if (! onlyWhereMoved || bendWheel.getValue() != 0.0f)
    {
        processor.queuePitchBend (0.0f);
        bendWheel.setValue (0.0f, false);
    }
    if (! onlyWhereMoved || pressurePad.getValue() != 0.0f)
    {
        processor.queueChannelPressure (0.0f);
        pressurePad.setValue (0.0f, false);
    }
}

void PlayOverlay::allNotesOff()
{
    processor.setPreviewLoopEnabled (false);
    refreshLoopButton();
    // The button's refresh takes the stopped loop as seen, so the timer will not: the subtitle follows here.
    refreshStatus();
    releaseHeldNotes();
    processor.queueAllNotesOff();
    returnControllersToRest (false);
}
} // namespace quarlow::ui::widgets
