/*
 * Keeps the page's controls in line with values that can change outside it. The timer compares the
 * processor's current values with the page's last-seen copies and refreshes what differs. The
 * refresh functions for scale, root, rate, loop and lock read the processor again and store what
 * they show, which keeps the next poll quiet. Only setRetrigger goes the other way, writing the
 * page's choice to a parameter.
 */
#include "PlayOverlay.h"
#include "parameters/ParameterTable.h"
#include "ui/widgets/OnScreen.h"

#include "PatternBeatGrouping.h"
#include "processor/perform/ScaleQuantiser.h"
#include "processor/QuarlowAudioProcessor.h"

#include <cmath>

namespace quarlow::ui::widgets
{
namespace
{
// Null when the parameter tree has no such id, so callers test the pointer before loading from it.
std::atomic<float>* raw (QuarlowAudioProcessor& processor, const char* id)
{
    return processor.apvts.getRawParameterValue (id);
}

// Rounds to the nearest note where the other readers truncate: 59.6 gives 60, not 59. The limit
// keeps the result a valid MIDI note.
int patternRootOf (QuarlowAudioProcessor& processor, int fallback)
{
    if (auto* value = raw (processor, params::patternRoot.id))
        return juce::jlimit (0, 127, (int) std::lround (value->load()));
    return fallback;
}

// Truncates, then limits to the seven rate indices: 4.9 gives 4 and 9 gives 6.
int rateIndexOf (QuarlowAudioProcessor& processor, int fallback)
{
    if (auto* value = raw (processor, params::patternSyncDiv.id))
        return juce::jlimit (0, 6, (int) value->load());
    return fallback;
}
} // namespace

int PlayOverlay::readTruncated (const char* parameterId, int fallback) const
{
    if (auto* value = raw (processor, parameterId))
        return (int) value->load();
    return fallback;
}

void PlayOverlay::refreshScale()
{
    lastKeyRoot = readTruncated (params::keyRoot.id, 0);
    lastKeyScale = readTruncated (params::keyScale.id, 0);
    // Grid and keyboard get the same root and mask, so both mark the same notes as in scale.
    const int mask = quarlow::scaleMaskForIndex (lastKeyScale);
    grid.setScale (lastKeyRoot, mask);
    keyboard.setScale (lastKeyRoot, mask);
}

void PlayOverlay::refreshPatternRoot()
{
    lastPatternRoot = patternRootOf (processor, 60);
    grid.setReferenceNote (lastPatternRoot);
}

void PlayOverlay::refreshRate()
{
    lastRateIndex = rateIndexOf (processor, 4);
    const auto grouping = beatGroupingForRate (lastRateIndex);
    grid.setStepsPerBeat (grouping.stepsPerBeat);
    grid.setBeatsPerBar (grouping.beatsPerBar);
}

void PlayOverlay::refreshLoopButton()
{
    const bool on = processor.isPreviewLoopEnabled();
    // Set without notification: showing the processor's state must not count as a click on the
    // tab.
    previewLoopTab.setToggleState (on, juce::dontSendNotification);
    previewLoopTab.setButtonText (on ? "STOP LOOP" : "PREVIEW LOOP");
    previewLoopTab.setTitle (on ? "Stop preview loop" : "Preview loop");
    lastPreviewLoop = on;
}

void PlayOverlay::refreshPatternLock()
{
    lastPatternLock = processor.patternLock.load();
    patternLockTab.setToggleState (lastPatternLock, juce::dontSendNotification);
}

void PlayOverlay::setRetrigger (bool on)
{
    // The parameter is written only if its on/off state differs, so repeating the current choice
    // sends the host nothing. The gesture calls bracket the write so that a host recording
    // automation sees one complete touch.
    if (auto* parameter = processor.apvts.getParameter (params::seqRetrigger.id))
        if ((parameter->getValue() >= 0.5f) != on)
        {
            parameter->beginChangeGesture();
            parameter->setValueNotifyingHost (on ? 1.0f : 0.0f);
            parameter->endChangeGesture();
        }
    retrigTab.setToggleState (on, juce::dontSendNotification);
    lastRetrigger = on;
}

int PlayOverlay::readPerformMode() const
{
    return juce::jlimit (0, 2, readTruncated (params::performMode.id, 0));
}

void PlayOverlay::refreshStatus()
{
    // The first match wins: an empty pattern hides the loop message, and a running loop hides the
    // perform mode. The mode comes from lastPerformMode, which callers must update beforehand.
    juce::String status = "Pattern ready - preview here or use Perform > Seq";
    if (! hasNotes())
        status = "Click the grid to add notes";
    else if (processor.isPreviewLoopEnabled())
        status = "Previewing loop";
    else if (lastPerformMode == 1)
        status = "Seq enabled on Perform";
    else if (lastPerformMode == 2)
        status = "Arp enabled on Perform";
    header.setSubtitle (status);
    header.setCaption (juce::String (grid.getStepCount()) + " STEPS");
}

void PlayOverlay::selectTool (int tool)
{
    // The tool number is both the grid's edit mode and a position in the array below, so the order
    // of the tabs must match the grid's modes: 0 note, 1 tie, 2 accent, 3 erase.
    grid.setEditMode (tool);
    tessik::widgets::Tab* tabs[] = { &noteTab, &tieTab, &accentTab, &eraseTab };
    for (int k = 0; k < 4; ++k)
        tabs[k]->setToggleState (k == tool, juce::dontSendNotification);
}

void PlayOverlay::shiftOctave (int semitones)
{
    const int rows = grid.getRows();
    // The top row must stay within note 127. With 24 rows the highest base is 104, so going up 12
    // from 96 stops at 104 instead of 108.
    const int base = juce::jlimit (0, 128 - rows, grid.getBaseNote() + semitones);
    if (base != grid.getBaseNote())
        grid.setNoteRange (base, rows);
}

void PlayOverlay::timerCallback()
{
    // A hidden page leaves its copies untouched, so whatever changed meanwhile still differs and
    // is caught by the first poll back on screen.
    if (! widgets::isOnScreen (*this))
        return;

    if (const int step = processor.getCurrentPatternStep(); step != lastPlayhead)
    {
        grid.setPlayheadStep (step);
        lastPlayhead = step;
    }

    if (const bool latch = processor.latchNotes.load(); latch != latchCopy)
    {
        // Switching the latch on needs no more than the copy, which keyDown reads; switching it
        // off also drops the keys the page was keeping.
        latchCopy = latch;
        if (! latch)
            forgetLatchedKeys();
    }

    if (processor.isPreviewLoopEnabled() != lastPreviewLoop)
    {
        refreshLoopButton();
        refreshStatus();
    }
    if (processor.patternLock.load() != lastPatternLock)
        refreshPatternLock();

    if (const int mode = readPerformMode(); mode != lastPerformMode)
    {
        // Stored before the refresh, because refreshStatus reads the copy and not the parameter.
        lastPerformMode = mode;
        refreshStatus();
        repaint();
    }

    // The last value is also the fallback, so a missing parameter reads as unchanged and does not
    // cause a refresh on every poll.
    if (readTruncated (params::keyRoot.id, lastKeyRoot) != lastKeyRoot || readTruncated (params::keyScale.id, lastKeyScale) != lastKeyScale)
        refreshScale();
    if (patternRootOf (processor, lastPatternRoot) != lastPatternRoot)
        refreshPatternRoot();
    if (rateIndexOf (processor, lastRateIndex) != lastRateIndex)
        refreshRate();
    if (auto* retrigger = raw (processor, params::seqRetrigger.id))
        if (const bool on = retrigger->load() > 0.5f; on != lastRetrigger)
        {
            retrigTab.setToggleState (on, juce::dontSendNotification);
            lastRetrigger = on;
        }

    // Relit on every poll with no comparison, since the processor's held-note mask can change
    // without the page being told.
    for (int note = 36; note <= 59; ++note)
        relightKey (note);

    // Moves the sounding note's mark. Going from 48 to 50 unmarks 48, unless the user latched it,
    // then marks 50. A negative note means that nothing sounds, so the old mark goes and no new
    // one is set.
    if (const int note = processor.getCurrentPerformNote(); note != lastPerformNote)
    {
        // A key the user latched keeps its mark when the sequence moves on from its note.
        if (lastPerformNote >= 0)
            keyboard.setNoteLatched (lastPerformNote, latchCopy && heldKeys[(size_t) lastPerformNote]);
        if (note >= 0)
            keyboard.setNoteLatched (note, true);
        lastPerformNote = note;
    }
}
} // namespace quarlow::ui::widgets
