/*
 * Draws the step grid from the state that the setters and gestures maintain, and changes none of
 * it. paint() computes the geometry once and passes it to every layer, so that all of them agree
 * on positions. The order of the layers matters: row tints lie at the bottom, then beat numbers,
 * lines with the playhead, hints, and the notes on top. Steps are absolute throughout and turn
 * into columns by subtracting firstVisibleStep, while rows count down from the highest note.
 * Colours are fetched from the active theme at each paint, so a repaint is enough to show a new
 * theme.
 */
#include "StepPhraseGrid.h"
#include "tessik/theme/Theme.h"
#include "tessik/type/TypeScale.h"

namespace tessik::widgets
{
namespace
{
using tessik::theme::ColourRole;

// Expects a pitch class already reduced to 0..11, with C as 0.
bool isBlackPitchClass (int pc) noexcept
{
    return pc == 1 || pc == 3 || pc == 6 || pc == 8 || pc == 10;
}
} // namespace

void StepPhraseGrid::paint (juce::Graphics& g)
{
    const auto bounds = getLocalBounds().toFloat();
    g.setColour (tessik::theme::activeColour (ColourRole::surfaceRaised));
    g.fillRoundedRectangle (bounds, 2.0f);

    const auto geo = geometry();
    // With no room for a grid, just the background and the border are drawn.
    if (geo.grid.getWidth() > 0.0f && geo.grid.getHeight() > 0.0f)
    {
        paintRows (g, geo);
        paintBeatNumbers (g, geo);
        paintLines (g, geo);
        paintHints (g, geo);
        paintNotes (g, geo);
    }

    if (bounds.getWidth() > 1.0f && bounds.getHeight() > 1.0f)
    {
        g.setColour (tessik::theme::activeColour (ColourRole::borderSubtle));
        // The half pixel inset keeps a 1 pixel stroke, which is centred on its path, wholly inside
        // the bounds.
        g.drawRoundedRectangle (bounds.reduced (0.5f), 2.0f, 1.0f);
    }
}

void StepPhraseGrid::paintRows (juce::Graphics& g, const Geometry& geo) const
{
    const auto& grid = geo.grid;
    // A full mask singles out no notes, so rows are then shaded like piano keys; any other mask
    // shades them by membership in the scale.
    const bool chromatic = scaleMask == 0x0FFF;

    for (int row = 0; row < rows; ++row)
    {
        // The setters and scrolling keep baseNote + rows at 128 or less, so this stays in 0..127
        // and the modulo below needs no correction for negatives.
        const int note = baseNote + rows - 1 - row;
        const int pc = note % 12;
        const bool inScale = rowInScale (note);
        // Compared by pitch class, so a reference of 40 marks each visible E, such as 40 and 52.
        const bool reference = referenceNote >= 0 && referenceNote % 12 == pc;
        const juce::Rectangle<float> r (grid.getX(), grid.getY() + (float) row * geo.rowHeight, grid.getWidth(), geo.rowHeight);

        if (chromatic)
        {
            if (isBlackPitchClass (pc))
            {
                g.setColour (tessik::theme::activeColour (ColourRole::surfaceBase).withAlpha (0.22f));
                g.fillRect (r);
            }
            else if (pc == 0)
            {
                g.setColour (tessik::theme::activeColour (ColourRole::accentPrimary).withAlpha (0.08f));
                g.fillRect (r);
            }
        }
        else
        {
            g.setColour (inScale ? tessik::theme::activeColour (ColourRole::accentPrimary).withAlpha (pc == 0 ? 0.10f : 0.06f)
                                 : tessik::theme::activeColour (ColourRole::surfaceBase).withAlpha (0.65f));
            g.fillRect (r);
        }

        // Translucent and laid over the scale tint, so both remain readable. The reference stripe
        // further down comes after the C line so that it is not crossed by it.
        if (reference)
        {
            g.setColour (tessik::theme::activeColour (ColourRole::accentLive).withAlpha (0.13f));
            g.fillRect (r);
        }
        if (pc == 0)
        {
            g.setColour (tessik::theme::activeColour (ColourRole::accentPrimary).withAlpha (0.36f));
            g.fillRect (r.withHeight (1.0f));
        }
        if (reference)
        {
            g.setColour (tessik::theme::activeColour (ColourRole::accentLive).withAlpha (0.9f));
            g.fillRect (r.withWidth (3.0f));
        }

        // Note names, in boxes rounded to whole pixels.
        const juce::Rectangle<float> nameBox (geo.noteColumn.getX(), r.getY(), geo.noteColumn.getWidth(), r.getHeight());
        const auto box = nameBox.getSmallestIntegerContainer();
        // Only C rows carry the octave, as in C3; the other names are read relative to them.
        const auto text = noteName (note, pc == 0);
        // The reference row is marked by its stripe and tint; its name is text.
        if (reference)
            tessik::type::drawText (g, tessik::type::style::caption, text, box, tessik::theme::activeColour (ColourRole::textPrimary), juce::Justification::centred);
        else if (pc == 0)
            tessik::type::drawText (g, tessik::type::style::caption, text, box, tessik::theme::activeColour (ColourRole::accentPrimary), juce::Justification::centred);
        else
            tessik::type::drawText (g, tessik::type::style::bodySmall, text, box, tessik::theme::activeColour (inScale ? ColourRole::textPrimary : ColourRole::textDisabled), juce::Justification::centred);
    }

    g.setColour (tessik::theme::activeColour (ColourRole::borderSubtle).withAlpha (0.6f));
    g.fillRect (geo.noteColumn.getRight() - 1.0f, grid.getY(), 1.0f, grid.getHeight());
}

void StepPhraseGrid::paintBeatNumbers (juce::Graphics& g, const Geometry& geo) const
{
    if (! showBeatNumbers || geo.beatStrip.getHeight() <= 0.0f)
        return;
    for (int k = 0; k < geo.visibleSteps; ++k)
    {
        const int step = firstVisibleStep + k;
        // Labels follow absolute beats, not the view: scrolled to step 2 with 4 steps per beat,
        // the first number stands over step 4.
        if (step % stepsPerBeat != 0)
            continue;
        // With 4 steps per beat and 4 beats per bar, step 20 is beat 5 from zero, which is shown
        // as 2.
        const int number = (step / stepsPerBeat) % beatsPerBar + 1;
        // The box spans the whole beat, so the number is centred over its steps and not over the
        // first one.
        const juce::Rectangle<float> box (geo.grid.getX() + (float) k * geo.columnWidth, geo.beatStrip.getY(),
                                          (float) stepsPerBeat * geo.columnWidth, geo.beatStrip.getHeight());
        tessik::type::drawText (g, tessik::type::style::caption, juce::String (number), box.getSmallestIntegerContainer(), tessik::theme::activeColour (ColourRole::textMuted),
                                juce::Justification::centred);
    }
}

void StepPhraseGrid::paintLines (juce::Graphics& g, const Geometry& geo) const
{
    const auto& grid = geo.grid;
    const auto border = tessik::theme::activeColour (ColourRole::borderSubtle);

    g.setColour (border.withAlpha (0.32f));
    for (int row = 1; row < rows; ++row)
        g.fillRect (grid.getX(), grid.getY() + (float) row * geo.rowHeight, grid.getWidth(), 1.0f);

    const int barSteps = stepsPerBeat * beatsPerBar;
    // Runs one past the last column to draw the closing edge as well.
    for (int k = 0; k <= geo.visibleSteps; ++k)
    {
        const int step = firstVisibleStep + k;
        const float x = grid.getX() + (float) k * geo.columnWidth;
        float width = 1.0f, alpha = 0.28f;
        // Bars are tested before beats, because every bar line also falls on a beat and would
        // otherwise get the thinner stroke. With 4 by 4, steps 0 and 16 are bars, 4 and 8 are
        // beats.
        if (step % barSteps == 0)
            width = 2.5f, alpha = 0.95f;
        else if (step % stepsPerBeat == 0)
            width = 1.4f, alpha = 0.65f;
        g.setColour (border.withAlpha (alpha));
        g.fillRect (x - width / 2.0f, grid.getY(), width, grid.getHeight());
    }

    const int column = playheadStep - firstVisibleStep;
    // The playhead is drawn only while its step is in view; the view does not follow it.
    if (playheadStep >= 0 && column >= 0 && column < geo.visibleSteps)
    {
        const float x = grid.getX() + (float) column * geo.columnWidth;
        g.setColour (tessik::theme::activeColour (ColourRole::accentLive).withAlpha (0.16f));
        g.fillRect (x, grid.getY(), geo.columnWidth, grid.getHeight());
        g.setColour (tessik::theme::activeColour (ColourRole::accentLive));
        g.fillRect (x, grid.getY(), 2.0f, grid.getHeight());
    }
}

void StepPhraseGrid::paintHints (juce::Graphics& g, const Geometry& geo) const
{
    const auto& grid = geo.grid;
    const int lastStep = juce::jmin (stepCount, firstVisibleStep + geo.visibleSteps);

    bool anyNote = false; // a note outside the rows shows on the nearest edge row
    for (int s = firstVisibleStep; s < lastStep && ! anyNote; ++s)
        anyNote = steps[(size_t) s].note >= 0;
    // hoverStep can outlast a smaller step count or a narrower view, so it is checked against the
    // columns actually drawn. Either hover field at -1 hides the marker.
    const bool hovered = hoverStep >= firstVisibleStep && hoverStep < lastStep && hoverRow >= 0;

    // Faint placeholder marks, one every stepsPerBeat columns, show where notes could go. They
    // vanish once a visible step holds a note or the pointer is over a cell.
    if (! anyNote && ! hovered)
    {
        const float w = juce::jmax (0.45f * geo.columnWidth, 10.0f);
        const float h = juce::jmax (0.28f * geo.rowHeight, 5.0f);
        const float cy = grid.getHeight() < 12.0f ? grid.getY() + 6.0f : grid.getCentreY();
        g.setColour (tessik::theme::activeColour (ColourRole::textMuted).withAlpha (0.12f));
        for (int k = 0; k < geo.visibleSteps; k += stepsPerBeat)
        {
            const float cx = grid.getX() + ((float) k + 0.5f) * geo.columnWidth;
            g.fillRoundedRectangle (cx - w / 2.0f, cy - h / 2.0f, w, h, 2.0f);
        }
    }

    if (hovered)
    {
        const juce::Rectangle<float> cell (grid.getX() + (float) (hoverStep - firstVisibleStep) * geo.columnWidth + 2.0f,
                                           grid.getY() + (float) hoverRow * geo.rowHeight + 1.5f,
                                           juce::jmax (0.0f, geo.columnWidth - 4.0f), juce::jmax (0.0f, geo.rowHeight - 3.0f));
        // Each corner gets two 1 pixel strokes, as long as 35% of the cell's shorter side. A 29.4
        // pixel square cell shrinks to 25.4 x 26.4, which gives strokes of about 8.9.
        const float len = 0.35f * juce::jmin (cell.getWidth(), cell.getHeight());
        g.setColour (tessik::theme::activeColour (editMode == 3 ? ColourRole::semanticError : ColourRole::borderFocus).withAlpha (0.7f));
        const float l = cell.getX(), t = cell.getY(), r = cell.getRight(), b = cell.getBottom();
        g.fillRect (l, t, len, 1.0f);
        g.fillRect (l, t, 1.0f, len);
        g.fillRect (r - len, t, len, 1.0f);
        g.fillRect (r - 1.0f, t, 1.0f, len);
        g.fillRect (l, b - 1.0f, len, 1.0f);
        g.fillRect (l, b - len, 1.0f, len);
        g.fillRect (r - len, b - 1.0f, len, 1.0f);
        g.fillRect (r - 1.0f, b - len, 1.0f, len);
    }
}

void StepPhraseGrid::paintNotes (juce::Graphics& g, const Geometry& geo) const
{
    const auto& grid = geo.grid;
    const int topNote = baseNote + rows - 1;
    const int lastVisible = juce::jmin (stepCount, firstVisibleStep + geo.visibleSteps) - 1;

    for (int s = firstVisibleStep; s <= lastVisible; ++s)
    {
        const auto& step = steps[(size_t) s];
        if (step.note < 0)
            continue;
        // Every step of a run draws from its own column to the run's end, so a run 4 to 6 paints
        // blocks of 3, 2 and 1 columns over each other. That way a run whose head is scrolled off
        // to the left still appears. The end is cut at the last visible step.
        const int columns = juce::jmin (runEndOf (s), lastVisible) - s + 1;
        // A note outside the rows keeps its pitch and its name, and shows on the nearest edge
        // row: a step that plays must never look empty.
        const int row = topNote - juce::jlimit (baseNote, topNote, step.note);
        // Louder notes are taller: velocity 1 fills the row's height, 0.72 about 85% of it, and
        // anything up to 0.2 stays at 56% so that quiet notes remain visible. A 3 pixel gap is
        // then taken off.
        const float scale = juce::jlimit (0.45f, 1.0f, 0.45f + 0.55f * juce::jlimit (0.2f, 1.0f, step.velocity));
        const float height = scale * geo.rowHeight - 3.0f;
        const float width = (float) columns * geo.columnWidth - 4.0f;
        if (width <= 0.0f || height <= 0.0f)
            continue;
        const juce::Rectangle<float> block (grid.getX() + (float) (s - firstVisibleStep) * geo.columnWidth + 2.0f,
                                            grid.getY() + (float) row * geo.rowHeight + (geo.rowHeight - height) / 2.0f, width, height);

        g.setColour (tessik::theme::activeColour (ColourRole::accentPrimary));
        g.fillRoundedRectangle (block, 2.0f);
        if (step.accent)
        {
            g.setColour (tessik::theme::activeColour (ColourRole::accentLive));
            // A stripe on the left edge marks the accent; it is drawn per step, so each accented
            // step in a run shows its own.
            g.fillRect (block.withWidth (juce::jmin (3.0f, block.getWidth())));
        }
        // The name sits in the step's own cell: each tied step after it draws its block over the
        // rest of the run, which would cut a name centred on the whole run.
        const auto nameBox = block.withWidth (juce::jmin (block.getWidth(), geo.columnWidth - 4.0f));
        // Small blocks stay unlabelled, and the octave needs 36 pixels: a 29.4 pixel column leaves
        // 25.4, enough for C but not for C3.
        if (nameBox.getHeight() >= 14.0f && nameBox.getWidth() >= 24.0f)
            tessik::type::drawText (g, tessik::type::style::caption, noteName (step.note, nameBox.getWidth() >= 36.0f), nameBox.reduced (4.0f, 0.0f).getSmallestIntegerContainer(),
                                    tessik::theme::activeColour (ColourRole::surfaceBase), juce::Justification::centred);
    }
}
} // namespace tessik::widgets
