/*
 * Edits a phrase held as an array of steps, with geometry() as the one mapping between pixels,
 * steps and rows. A press reaches gesture(), which arms a removal, a stretch or a velocity drag,
 * or hands the step to applyCommonRule(); drags carry on from that state, and mouseUp() performs a
 * pending removal and resets it. Edits made by gestures go through storeEditedStep(), which
 * reports them, while setStep() and clearSteps() stay silent. One preview note at most is held at
 * a time, in previewingNote. The view's origin is baseNote and firstVisibleStep, which the wheel
 * and the scroll bars both move.
 */
#include "StepPhraseGrid.h"

#include <cmath>

namespace tessik::widgets
{
namespace
{
using Step = StepPhraseGrid::Step;

constexpr Step emptyStep {};
constexpr float auditionVelocity = 0.85f;
constexpr float placedVelocity = 0.72f;

Step sanitised (Step step)
{
    // A note keeps its pitch whether or not its row is in view: clamping it into the visible rows
    // would silently rewrite the pattern wherever the view does not reach.
    step.note = step.note < 0 ? -1 : juce::jmin (step.note, 127);
    // NaN has to be caught first, because both comparisons in jlimit are false for it and it would
    // pass through. Other values are clamped, so 0 becomes 0.05 and 3 becomes 1.
    step.velocity = std::isnan (step.velocity) ? placedVelocity : juce::jlimit (0.05f, 1.0f, step.velocity);
    return step;
}
} // namespace

StepPhraseGrid::StepPhraseGrid()
{
    // This already calls resized(), which places both bars and sets their ranges before the
    // listeners are attached.
    setSize (888, 412);
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
    setTitle ("Step phrase grid");
    setHelpText ("Edit a short monophonic audition phrase. Drag up on a placed note to raise its velocity.");
    setWantsKeyboardFocus (true);
    addAndMakeVisible (horizontalBar);
    addAndMakeVisible (verticalBar);
    horizontalBar.addListener (this);
    verticalBar.addListener (this);
}

StepPhraseGrid::~StepPhraseGrid()
{
    horizontalBar.removeListener (this);
    verticalBar.removeListener (this);
}

//==============================================================================
StepPhraseGrid::Geometry StepPhraseGrid::geometry() const
{
    // Space is cut from the bounds in a fixed order: 10 pixels right and bottom for the bars, the
    // beat strip, then the note column. At 888 x 412 that leaves 878 x 402, then 382 in height
    // under the strip, then 822 in width beside a 56 pixel column. Each cut is limited to what
    // remains, so a tiny component gives empty rectangles, not negative ones.
    Geometry geo;
    auto area = getLocalBounds().toFloat();
    area.removeFromRight (juce::jmin (10.0f, area.getWidth()));
    area.removeFromBottom (juce::jmin (10.0f, area.getHeight()));

    if (showBeatNumbers)
        geo.beatStrip = area.removeFromTop (juce::jmin (area.getHeight(), 20.0f));

    geo.noteColumn = area.removeFromLeft (juce::jmin (juce::jmin (0.18f * area.getWidth(), 56.0f), area.getWidth()));
    auto gridArea = area;

    // The largest cell that fits in both directions. For 822 x 382 with 13 rows and 16 steps it is
    // min (29.4, 51.4) = 29.4, which makes a centred grid about 470 wide.
    geo.cellSize = juce::jmin (gridArea.getHeight() / (float) rows, gridArea.getWidth() / (float) stepCount);
    if (squareCells)
    {
        const float w = geo.cellSize * (float) stepCount;
        const float h = geo.cellSize * (float) rows;
        geo.grid = { gridArea.getX() + (gridArea.getWidth() - w) / 2.0f, gridArea.getY() + (gridArea.getHeight() - h) / 2.0f, w, h };
        geo.noteColumn = geo.noteColumn.withY (geo.grid.getY()).withHeight (geo.grid.getHeight());
        if (showBeatNumbers)
            geo.beatStrip = geo.beatStrip.withX (geo.grid.getX()).withWidth (geo.grid.getWidth());
    }
    else
    {
        geo.grid = gridArea;
    }

    // Rounding down keeps columns at 28 pixels or wider, except that one column is shown however
    // narrow the grid is. A grid 822 wide has room for 29 columns, so 16 steps fill it and 128
    // steps need scrolling.
    geo.visibleSteps = juce::jmin (stepCount, juce::jmax (1, (int) (geo.grid.getWidth() / minimumColumnWidth)));
    geo.columnWidth = geo.grid.getWidth() / (float) geo.visibleSteps;
    geo.rowHeight = geo.grid.getHeight() / (float) rows;
    return geo;
}

// With 128 steps and 29 visible the view can start at step 99 at the latest; it stays at 0 when
// all steps fit.
int StepPhraseGrid::maxFirstVisibleStep (const Geometry& geo) const noexcept
{
    return juce::jmax (stepCount - geo.visibleSteps, 0);
}

// Only x is tested, so a pointer above or below the grid still addresses the step of its column.
// The right edge is exclusive, and the clamps catch a quotient that rounds up to one column too
// many.
int StepPhraseGrid::stepAt (float x) const
{
    const auto geo = geometry();
    const auto& grid = geo.grid;
    if (grid.getWidth() <= 0.0f || x < grid.getX() || x >= grid.getRight())
        return -1;
    const int column = juce::jlimit (0, geo.visibleSteps - 1, (int) ((x - grid.getX()) / grid.getWidth() * (float) geo.visibleSteps));
    return juce::jmin (firstVisibleStep + column, stepCount - 1);
}

// Unlike stepAt(), this has no outside value: a y above the grid gives row 0 and a y below it the
// last row. Callers that care must test the bounds themselves.
int StepPhraseGrid::rowAt (float y) const
{
    const auto grid = geometry().grid;
    if (grid.getHeight() <= 0.0f)
        return 0;
    return juce::jlimit (0, rows - 1, (int) std::floor ((y - grid.getY()) / grid.getHeight() * (float) rows));
}

// Row 0 is the top and so the highest note: with base 36 and 13 rows, row 0 is 48 and row 12 is
// 36.
int StepPhraseGrid::noteAtRow (int row) const noexcept
{
    return juce::jlimit (0, 127, baseNote + rows - 1 - row);
}

// The step is absolute and is not clamped, so one that is scrolled out of view gives a point
// outside the grid.
juce::Point<float> StepPhraseGrid::cellCentre (int step, int row) const
{
    const auto geo = geometry();
    return { geo.grid.getX() + ((float) (step - firstVisibleStep) + 0.5f) * geo.columnWidth,
             geo.grid.getY() + ((float) row + 0.5f) * geo.rowHeight };
}

juce::String StepPhraseGrid::noteName (int note, bool withOctave)
{
    static const char* const names[] = { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" };
    // The second modulo brings negative notes into 0..11 as well. Octaves count so that 60 is C4
    // and 36 is C2.
    juce::String name (names[((note % 12) + 12) % 12]);
    return withOctave ? name + juce::String (note / 12 - 1) : name;
}

//==============================================================================
void StepPhraseGrid::setNoteRange (int newBase, int newRows)
{
    baseNote = juce::jlimit (0, 127, newBase);
    // The base is clamped first, so at least one row is left under 128. Base 120 with 13 rows
    // requested gives 8 rows, 120 to 127.
    rows = newRows <= 0 ? 1 : juce::jmin (newRows, maxRows, 128 - baseNote);
    updateScrollBars();
    repaint();
}

void StepPhraseGrid::setStepCount (int count)
{
    // Steps past a reduced count stay in the array and show again when the count grows; only the
    // playhead is dropped if it falls outside.
    stepCount = juce::jlimit (1, maxSteps, count);
    if (playheadStep >= stepCount)
        playheadStep = -1;
    updateScrollBars();
    repaint();
}

void StepPhraseGrid::setStepsPerBeat (int value)
{
    // Never below 1, since painting takes step numbers modulo this value.
    stepsPerBeat = value < 2 ? 1 : value;
    repaint();
}

void StepPhraseGrid::setBeatsPerBar (int value)
{
    beatsPerBar = value < 2 ? 1 : value;
    repaint();
}

// The modes, as applyCommonRule() reads them: 0 places notes, 1 toggles ties, 2 toggles accents, 3
// erases.
void StepPhraseGrid::setEditMode (int mode)
{
    mode = juce::jlimit (0, 3, mode);
    if (mode == editMode)
        return;
    editMode = mode;
    setMouseCursor (editMode == 3 ? juce::MouseCursor::CrosshairCursor : juce::MouseCursor::PointingHandCursor);
    repaint();
}

void StepPhraseGrid::setPlayheadStep (int step)
{
    const int value = step < 0 ? -1 : juce::jmin (step, stepCount - 1);
    if (value == playheadStep)
        return;
    playheadStep = value;
    repaint();
}

void StepPhraseGrid::setReferenceNote (int note)
{
    const int value = juce::jlimit (0, 127, note);
    if (value == referenceNote)
        return;
    referenceNote = value;
    repaint();
}

void StepPhraseGrid::setScale (int rootNote, int mask12)
{
    // The root is reduced to a pitch class, so any octave of it will do. Bit n of the mask stands
    // for the note n semitones above the root.
    scaleRoot = ((rootNote % 12) + 12) % 12;
    scaleMask = mask12 & 0x0FFF;
    repaint();
}

void StepPhraseGrid::setShowBeatNumbers (bool show)
{
    if (show == showBeatNumbers)
        return;
    showBeatNumbers = show;
    repaint();
}

void StepPhraseGrid::setSquareCells (bool square)
{
    if (square == squareCells)
        return;
    squareCells = square;
    repaint();
}

void StepPhraseGrid::setStep (int index, Step step)
{
    // An index at or past the current step count is dropped, so set the count before loading
    // steps.
    if (! juce::isPositiveAndBelow (index, stepCount))
        return;
    steps[(size_t) index] = sanitised (step);
    repaint();
}

StepPhraseGrid::Step StepPhraseGrid::getStep (int index) const
{
    return juce::isPositiveAndBelow (index, stepCount) ? steps[(size_t) index] : emptyStep;
}

void StepPhraseGrid::clearSteps()
{
    // Clears all 128 slots, including those beyond the current step count.
    steps.fill (emptyStep);
    playheadStep = -1;
    repaint();
}

bool StepPhraseGrid::rowInScale (int note) const noexcept
{
    // With root 2, note 61 lies 59 semitones above it, which is 11 modulo 12, so bit 11 decides.
    // The added 12 keeps the shift non-negative for notes below the root.
    return scaleMask == 0x0FFF || ((scaleMask >> ((((note - scaleRoot) % 12) + 12) % 12)) & 1) != 0;
}

//==============================================================================
void StepPhraseGrid::storeEditedStep (int index, Step step)
{
    if (! juce::isPositiveAndBelow (index, stepCount))
        return;
    const auto stored = sanitised (step);
    steps[(size_t) index] = stored;
    repaint();
    // Called last and with the sanitised value, so an owner that calls getStep() from here reads
    // the same step it was given.
    if (onStepChanged)
        onStepChanged (index, stored);
}

void StepPhraseGrid::previewNote (int note, float velocity)
{
    note = juce::jlimit (0, 127, note);
    // A repeat of the sounding note is ignored, so dragging within one row does not retrigger it.
    // For a new note, the old one's off goes out before the on.
    if (note == previewingNote)
        return;
    stopPreview();
    previewingNote = note;
    if (onPreviewNoteOn)
        onPreviewNoteOn (note, juce::jlimit (0.05f, 1.0f, velocity));
}

void StepPhraseGrid::stopPreview()
{
    if (previewingNote < 0)
        return;
    const int note = previewingNote;
    // Cleared before the callback, so a nested call to stopPreview() returns at once and the off
    // is sent once.
    previewingNote = -1;
    if (onPreviewNoteOff)
        onPreviewNoteOff (note);
}

// A run is a note plus the tied steps of the same pitch that directly follow it. If step 4 is an
// untied C and 5 and 6 are tied Cs, the head of 6 is 4 and runEndOf (4) is 6. The step must be a
// valid index.
int StepPhraseGrid::runHeadOf (int step) const
{
    int head = step;
    while (head > 0 && steps[(size_t) head].tie && steps[(size_t) head - 1].note == steps[(size_t) head].note)
        --head;
    return head;
}

int StepPhraseGrid::runEndOf (int step) const
{
    int end = step;
    const int note = steps[(size_t) step].note;
    while (end + 1 < stepCount && steps[(size_t) end + 1].tie && steps[(size_t) end + 1].note == note)
        ++end;
    return end;
}

bool StepPhraseGrid::inStretchHandle (const Geometry& geo, int step, float x) const
{
    const float right = geo.grid.getX() + (float) (step - firstVisibleStep + 1) * geo.columnWidth;
    // The handle is the last quarter of the column, up to 8 pixels: 7 in a 28 pixel column, 8 in a
    // 51 pixel one.
    const float handle = juce::jmin (0.25f * geo.columnWidth, 8.0f);
    return x >= right - handle && x <= right;
}

void StepPhraseGrid::stretchRun (int step)
{
    const auto head = steps[(size_t) runHead];
    const int n = head.note;
    if (n < 0)
    {
        runHead = -1;
        return;
    }

    // Dragging left of the head shortens the run to the head alone and never removes it.
    const int target = juce::jmax (step, runHead);
    int limit = stepCount - 1;
    for (int k = runHead + 1; k < stepCount; ++k)
    {
        const auto& s = steps[(size_t) k];
        // The run may grow over empty steps and its own ties, but stops before any other note,
        // including an untied one of the same pitch.
        if (s.note >= 0 && ! (s.tie && s.note == n))
        {
            limit = k - 1;
            break;
        }
    }
    const int end = juce::jmin (target, limit);

    // Shrinking comes first: in a run 4 to 7 dragged back to 5, steps 6 and 7 are emptied here.
    for (int k = end + 1; k < stepCount && steps[(size_t) k].tie && steps[(size_t) k].note == n; ++k)
        storeEditedStep (k, emptyStep);

    const Step tied { n, true, false, head.velocity };
    // Steps that already match are skipped, so the stream of drag events reports each change once.
    // The comparison uses the sanitised form because that is what the array holds.
    for (int k = runHead + 1; k <= end; ++k)
        if (steps[(size_t) k] != sanitised (tied))
            storeEditedStep (k, tied);
}

void StepPhraseGrid::gesture (juce::Point<float> position, const juce::ModifierKeys& mods, bool isPress)
{
    const int b = stepAt (position.x);
    if (b < 0)
        return;

    const auto& current = steps[(size_t) b];
    if (isPress)
    {
        // A press starts from a clean state; nothing armed by an earlier gesture may carry over.
        lastGestureStep = pendingRemovalStep = runHead = -1;
        pressVelocity = current.note >= 0 ? current.velocity : placedVelocity;
        velocityDragStep = current.note >= 0 ? b : -1;
        pressPoint = position.toInt();

        const bool plainNoteMode = editMode == 0 && ! mods.isAltDown() && ! mods.isShiftDown() && ! mods.isRightButtonDown();
        // Pressing a note on its own row changes nothing yet: its right end arms a stretch, the
        // rest arms a removal that mouseUp() performs. Recording the step as handled keeps small
        // drags inside it from replacing the note.
        if (plainNoteMode && current.note >= 0 && noteAtRow (rowAt (position.y)) == current.note)
        {
            lastGestureStep = b;
            if (runEndOf (b) == b && inStretchHandle (geometry(), b, position.x))
            {
                runHead = runHeadOf (b);
                velocityDragStep = -1;
            }
            else
            {
                pendingRemovalStep = b;
            }
            return;
        }
    }
    else
    {
        if (runHead >= 0)
        {
            stretchRun (b);
            return;
        }
        if (b == velocityDragStep)
        {
            const float d = (float) pressPoint.y - position.y;
            // The first 3 pixels are slack, so a slightly shaky click still removes the note;
            // beyond that the removal is off and the drag sets velocity.
            if (std::abs (d) > 3.0f)
            {
                pendingRemovalStep = -1;
                auto edited = current;
                // Measured from the velocity at the press, so repeated events do not add up. With
                // 25 pixel cells the full range takes 100 pixels, and 20 pixels up turns 0.72 into
                // 0.92.
                edited.velocity = juce::jlimit (0.05f, 1.0f, pressVelocity + d / juce::jmax (4.0f * geometry().cellSize, 20.0f));
                storeEditedStep (b, edited);
                return;
            }
        }
    }

    applyCommonRule (b, position, mods);
}

void StepPhraseGrid::applyCommonRule (int b, juce::Point<float> position, const juce::ModifierKeys& mods)
{
    // Acts once on entering a step; without this a tie or accent would flip on every drag event.
    if (b == lastGestureStep)
        return;
    lastGestureStep = b;
    pendingRemovalStep = -1;

    auto step = steps[(size_t) b].note >= 0 ? steps[(size_t) b] : emptyStep;
    if (steps[(size_t) b].note < 0)
        step.accent = steps[(size_t) b].accent; // an accent set on an empty step stays with it

    if (mods.isAltDown() || editMode == 3)
    {
        storeEditedStep (b, emptyStep);
        // Disarmed so that moving on within the erased step is not taken for a velocity drag.
        velocityDragStep = -1;
    }
    else if ((mods.isShiftDown() || editMode == 1) && step.note >= 0)
    {
        step.tie = ! step.tie;
        storeEditedStep (b, step);
    }
    else if (mods.isRightButtonDown() || editMode == 2)
    {
        step.accent = ! step.accent;
        storeEditedStep (b, step);
    }
    else
    {
        const int note = noteAtRow (rowAt (position.y));
        // A replaced note hands on its velocity, unless that is under 0.1, where the new note
        // would be barely audible.
        const float velocity = step.velocity < 0.1f ? placedVelocity : step.velocity;
        storeEditedStep (b, { note, step.tie, step.accent, velocity });
        previewNote (note, velocity);
        // The new note becomes the anchor for velocity, so vertical movement from here on adjusts
        // it without a second press.
        velocityDragStep = b;
        pressPoint = position.toInt();
        pressVelocity = velocity;
    }
}

//==============================================================================
void StepPhraseGrid::mouseDown (const juce::MouseEvent& event)
{
    // Sent for auditions in the note column too, so a begin and end pair may enclose no change.
    if (onEditGestureBegin)
        onEditGestureBegin();
    const auto geo = geometry();
    const auto pos = event.position;
    const int y = (int) pos.y;
    if (pos.x >= geo.noteColumn.getX() && pos.x < geo.noteColumn.getRight() && y >= (int) geo.grid.getY() && y <= (int) geo.grid.getBottom())
    {
        previewNote (noteAtRow (rowAt (pos.y)), auditionVelocity);
        return;
    }
    gesture (pos, event.mods, true);
}

void StepPhraseGrid::mouseDrag (const juce::MouseEvent& event)
{
    if (previewingNote >= 0 && stepAt (event.position.x) < 0)
        previewNote (juce::jlimit (0, 127, baseNote + rows - rowAt (event.position.y) - 1), auditionVelocity);
    else
        gesture (event.position, event.mods, false);
    updateHover (event.position);
}

void StepPhraseGrid::mouseUp (const juce::MouseEvent&)
{
    // A pending removal that survived the drag was a plain click on a note. It is stored before
    // the end callback so that it belongs to the same edit.
    if (pendingRemovalStep >= 0)
        storeEditedStep (pendingRemovalStep, emptyStep);
    stopPreview();
    velocityDragStep = pendingRemovalStep = runHead = lastGestureStep = -1;
    if (onEditGestureEnd)
        onEditGestureEnd();
}

void StepPhraseGrid::updateHover (juce::Point<float> position)
{
    const int step = stepAt (position.x);
    const int row = rowAt (position.y);
    if (step == hoverStep && row == hoverRow)
        return;
    hoverStep = step;
    hoverRow = row;
    repaint();
}

void StepPhraseGrid::mouseMove (const juce::MouseEvent& event)
{
    const auto pos = event.position;
    const int step = stepAt (pos.x);
    bool onHandle = false;
    // The same test that gesture() uses to arm a stretch; the two must agree or the cursor would
    // promise the wrong action.
    if (editMode == 0 && step >= 0 && steps[(size_t) step].note >= 0 && noteAtRow (rowAt (pos.y)) == steps[(size_t) step].note)
        onHandle = runEndOf (step) == step && inStretchHandle (geometry(), step, pos.x);

    setMouseCursor (onHandle ? juce::MouseCursor::LeftRightResizeCursor
                    : editMode == 3 ? juce::MouseCursor::CrosshairCursor
                                    : juce::MouseCursor::PointingHandCursor);
    updateHover (pos);
}

void StepPhraseGrid::mouseExit (const juce::MouseEvent&)
{
    stopPreview();
    if (hoverStep != -1 || hoverRow != -1)
    {
        hoverStep = hoverRow = -1;
        repaint();
    }
}

void StepPhraseGrid::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails& wheel)
{
    if (std::abs (wheel.deltaX) > std::abs (wheel.deltaY))
    {
        // Six steps per unit of deltaX, so a delta of 0.5 moves the view three steps back. The
        // vertical branch moves one semitone per event, whatever the delta's size.
        const int value = juce::jlimit (0, maxFirstVisibleStep (geometry()), firstVisibleStep - juce::roundToInt (6.0f * wheel.deltaX));
        if (value == firstVisibleStep)
            return;
        firstVisibleStep = value;
        hoverStep = -1;
    }
    else
    {
        if (wheel.deltaY == 0.0f)
            return;
        const int value = juce::jlimit (0, 128 - rows, baseNote + (wheel.deltaY > 0.0f ? 1 : -1));
        if (value == baseNote)
            return;
        baseNote = value;
        hoverRow = -1;
    }
    updateScrollBars();
    stopPreview();
    repaint();
}

//==============================================================================
void StepPhraseGrid::resized()
{
    const auto b = getLocalBounds();
    // The 10 pixels here match the strips that geometry() leaves free; change both together.
    const int barWidth = juce::jmin (b.getWidth(), 10);
    const int barHeight = juce::jmin (b.getHeight(), 10);
    verticalBar.setBounds (b.getRight() - barWidth, b.getY(), barWidth, b.getHeight());
    horizontalBar.setBounds (b.getX(), b.getBottom() - barHeight, b.getWidth() - barWidth, barHeight);
    updateScrollBars();
}

void StepPhraseGrid::updateScrollBars()
{
    if (updatingScrollBars)
        return;
    const juce::ScopedValueSetter<bool> guard (updatingScrollBars, true);

    const auto geo = geometry();
    firstVisibleStep = juce::jlimit (0, maxFirstVisibleStep (geo), firstVisibleStep);
    horizontalBar.setRangeLimits (0.0, (double) stepCount, juce::sendNotificationAsync);
    horizontalBar.setCurrentRange ((double) firstVisibleStep, (double) geo.visibleSteps, juce::dontSendNotification);
    horizontalBar.setVisible (geo.visibleSteps < stepCount);

    // Keeps the top row at 127 or lower: with 13 rows the base ends at 115.
    baseNote = juce::jlimit (0, 128 - rows, baseNote);
    verticalBar.setRangeLimits (0.0, 128.0, juce::dontSendNotification);
    verticalBar.setCurrentRange ((double) baseNote, (double) rows, juce::dontSendNotification);
    verticalBar.setVisible (rows < 128);
}

void StepPhraseGrid::scrollBarMoved (juce::ScrollBar* bar, double newRangeStart)
{
    if (updatingScrollBars)
        return;
    // A bar can report a fractional start, while the view begins on whole steps and notes: 4.6
    // becomes 5.
    const int start = juce::roundToInt (newRangeStart);
    if (bar == &horizontalBar)
        firstVisibleStep = juce::jlimit (0, maxFirstVisibleStep (geometry()), start);
    else
        baseNote = juce::jlimit (0, 128 - rows, start);
    hoverStep = -1;
    stopPreview();
    repaint();
}
} // namespace tessik::widgets
