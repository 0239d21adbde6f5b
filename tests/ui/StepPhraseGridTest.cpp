/*
 * Drives a step grid with simulated mouse input and checks what it stores, reports, previews and
 * paints. In the fixture tests a gesture changes the grid, the grid calls onStepChanged, and the
 * callback records the report and writes the step into a real processor, where most results are
 * read back. Loading goes the other way through setStep, which reports nothing, so the two
 * directions cannot feed each other. The plain tests use a bare grid for clamping, scrolling, tiny
 * sizes and painting. Positions come from the grid's own geometry, so they follow its size.
 */
#include "MouseSimulation.h"
#include "UiTestSupport.h"
#include "processor/QuarlowAudioProcessor.h"
#include "tessik/widgets/StepPhraseGrid.h"

#include <vector>

namespace
{
using tessik::widgets::StepPhraseGrid;
using Step = StepPhraseGrid::Step;
using quarlow::test::MouseDriver;

// The Pattern page's arrangement: 13 rows from C2, 16 steps, stretched cells; every reported step is
// written into the processor's pattern, and the grid is loaded from it, as the page does.
class StepGridFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        grid.setSize (600, 300);
        // 13 rows from note 36 put note 48 in the top row; rowOf relies on this.
        grid.setNoteRange (36, 13);
        grid.setStepsPerBeat (4);
        grid.setBeatsPerBar (4);
        grid.setShowBeatNumbers (true);
        grid.setSquareCells (false);
        grid.setStepCount (16);

        // Runs inside the mouse event that makes the edit, so a test can read the processor as
        // soon as the simulated event returns.
        grid.onStepChanged = [this] (int index, Step step)
        {
            reports.push_back ({ index, step });
            processor.setPatternStep (index, step.note, step.tie, step.accent, step.velocity);
        };
        // Note on and off go into one list, so a test checks their order as well as their number.
        // The velocity is written with two decimals, which keeps the comparison free of float
        // noise.
        grid.onPreviewNoteOn = [this] (int note, float velocity) { previews.add ("on " + juce::String (note) + " " + juce::String (velocity, 2)); };
        grid.onPreviewNoteOff = [this] (int note) { previews.add ("off " + juce::String (note)); };
    }

    // Needed after a test writes straight to the processor, because the grid keeps its own copy of
    // the steps. Bit 0 of the flags is the tie and bit 1 the accent, so flags of 3 mean both.
    void loadFromProcessor()
    {
        for (int i = 0; i < grid.getStepCount(); ++i)
        {
            const int flags = processor.getPatternStepFlags (i);
            grid.setStep (i, { processor.getPatternStepNote (i), (flags & 1) != 0, (flags & 2) != 0, processor.getPatternStepVelocity (i) });
        }
    }

    // The pointer over a cell: step and row (row 0 is the top, note 48).
    juce::Point<float> at (int step, int row) const { return grid.cellCentre (step, row); }
    // Holds only for the range set in SetUp: note 43 is row 5, note 36 is row 12. Notes outside
    // 36..48 give rows that do not exist.
    static int rowOf (int note) { return 48 - note; }

    // Reads the pattern rather than the grid, so a check through it also proves that the edit was
    // reported with the right fields.
    Step processorStep (int i) const
    {
        const int flags = processor.getPatternStepFlags (i);
        return { processor.getPatternStepNote (i), (flags & 1) != 0, (flags & 2) != 0, processor.getPatternStepVelocity (i) };
    }

    struct Report
    {
        int index;
        Step step;
    };

    QuarlowAudioProcessor processor;
    StepPhraseGrid grid;
    std::vector<Report> reports;
    juce::StringArray previews;
};

::testing::AssertionResult stepIs (const Step& actual, const Step& expected)
{
    // Note and flags must match exactly; the velocity gets a small tolerance because some expected
    // values come from float arithmetic.
    if (actual.note == expected.note && actual.tie == expected.tie && actual.accent == expected.accent
        && std::abs (actual.velocity - expected.velocity) < 1.0e-4f)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "{" << actual.note << ", " << actual.tie << ", " << actual.accent << ", " << actual.velocity
                                         << "} != {" << expected.note << ", " << expected.tie << ", " << expected.accent << ", "
                                         << expected.velocity << "}";
}

TEST_F (StepGridFixture, ClickOnAnEmptyCellPlacesTheRowsNoteInThePatternAndPreviewsItUntilRelease)
{
    MouseDriver mouse { grid };
    mouse.down (at (2, rowOf (43)));
    // The step is placed by the press itself; the release below ends the preview and adds no
    // second report. A step placed on an empty cell starts at velocity 0.72.
    ASSERT_EQ (reports.size(), 1u);
    EXPECT_EQ (reports[0].index, 2);
    EXPECT_TRUE (stepIs (reports[0].step, { 43, false, false, 0.72f }));
    EXPECT_EQ (previews, juce::StringArray ({ "on 43 0.72" }));
    mouse.up (at (2, rowOf (43)));
    EXPECT_EQ (previews, juce::StringArray ({ "on 43 0.72", "off 43" }));
    EXPECT_EQ (reports.size(), 1u);
    EXPECT_TRUE (stepIs (processorStep (2), { 43, false, false, 0.72f }));
}

TEST_F (StepGridFixture, ClickOnAPlacedNoteRemovesItButAVerticalDragChangesOnlyItsVelocity)
{
    processor.setPatternStep (4, 40, true, true, 0.5f);
    loadFromProcessor();
    MouseDriver mouse { grid };

    // Drag 20 pixels up: louder by 20 / max (4 * cell size, 20).
    const auto start = (at (4, rowOf (40)) - juce::Point<float> (6.0f, 0.0f)).toInt().toFloat();
    mouse.down (start);
    mouse.drag (start.translated (0.0f, -2.0f)); // within 3 pixels: nothing yet
    // The press alone must not remove the note, since it may still become a velocity drag. A
    // release without a drag is what removes it.
    EXPECT_TRUE (reports.empty());
    mouse.drag (start.translated (0.0f, -20.0f));
    mouse.up (start.translated (0.0f, -20.0f));
    // The lower bound of 20 keeps small cells from making the drag too sensitive. With cells of 30
    // px the divisor is 120, so 20 px add about 0.17 and the step ends near 0.67.
    const float expected = 0.5f + 20.0f / juce::jmax (4.0f * grid.geometry().cellSize, 20.0f);
    // Only the final value is fixed here, since a drag may report at more than one of its moves.
    ASSERT_FALSE (reports.empty());
    EXPECT_TRUE (stepIs (processorStep (4), { 40, true, true, expected }));

    reports.clear();
    mouse.click (start);
    ASSERT_EQ (reports.size(), 1u);
    // Removal resets the whole step: the tie and accent go too, and the velocity returns to 0.72
    // instead of staying at the dragged value.
    EXPECT_TRUE (stepIs (processorStep (4), { -1, false, false, 0.72f }));
}

TEST_F (StepGridFixture, StretchingTiesFollowingStepsUpToTheNextNoteAndShorteningErasesThem)
{
    processor.setPatternStep (0, 45, false, true, 0.6f);
    processor.setPatternStep (5, 38, false, false, 0.9f);
    loadFromProcessor();
    MouseDriver mouse { grid };

    const auto geo = grid.geometry();
    // Two pixels inside the right end of step 0, where a press takes hold of the note's length
    // instead of its velocity.
    const juce::Point<float> handle (geo.grid.getX() + geo.columnWidth - 2.0f, at (0, rowOf (45)).y);
    mouse.down (handle);
    EXPECT_TRUE (reports.empty());
    // The pointer goes to step 9, but the note at step 5 stops the stretch, so only steps 1 to 4
    // are filled. They take the head's note and velocity, but not its accent.
    mouse.drag (at (9, rowOf (45)));
    for (int i = 1; i <= 4; ++i)
        EXPECT_TRUE (stepIs (processorStep (i), { 45, true, false, 0.6f })) << i;
    EXPECT_TRUE (stepIs (processorStep (5), { 38, false, false, 0.9f }));
    EXPECT_EQ (reports.size(), 4u);

    // Still the same gesture: going back to step 2 keeps the ties up to there and clears steps 3
    // and 4, which the stretch had filled.
    mouse.drag (at (2, rowOf (45)));
    EXPECT_TRUE (stepIs (processorStep (2), { 45, true, false, 0.6f }));
    EXPECT_TRUE (stepIs (processorStep (3), { -1, false, false, 0.72f }));
    EXPECT_TRUE (stepIs (processorStep (4), { -1, false, false, 0.72f }));
    mouse.up (at (2, rowOf (45)));
    EXPECT_TRUE (stepIs (processorStep (0), { 45, false, true, 0.6f }));
}

TEST_F (StepGridFixture, ModesAndModifiersOnOneClick)
{
    const auto shift = juce::ModifierKeys (juce::ModifierKeys::shiftModifier);
    const auto alt = juce::ModifierKeys (juce::ModifierKeys::altModifier);
    const auto right = juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier);
    const auto left = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);

    struct Row
    {
        const char* what;
        int mode;
        // The button held during the click, and a modifier key added to it.
        juce::ModifierKeys buttons, extra;
        Step before;
        int clickNote; // the row clicked
        Step after;
    };
    // Modes are 0 for notes, 1 for ties, 2 for accents and 3 for erasing. In note mode shift acts
    // as tie, the right button as accent and alt as erase. Erasing ignores the row: the alt case
    // clicks row 47 and still clears note 40. Replacing a note keeps a velocity of 0.4 but lifts
    // 0.05 to the default 0.72, so that the new note can be heard.
    const Row rows[] = {
        { "tie mode, placed note: tie flips", 1, left, {}, { 40, false, true, 0.5f }, 40, { 40, true, true, 0.5f } },
        { "tie mode, empty step: places", 1, left, {}, { -1, false, false, 0.72f }, 44, { 44, false, false, 0.72f } },
        { "shift in note mode flips tie", 0, left, shift, { 40, true, false, 0.5f }, 40, { 40, false, false, 0.5f } },
        { "accent mode, empty step: accent flips", 2, left, {}, { -1, false, false, 0.72f }, 40, { -1, false, true, 0.72f } },
        { "accent mode, empty accented step: accent flips back", 2, left, {}, { -1, false, true, 0.72f }, 40, { -1, false, false, 0.72f } },
        { "right button in note mode flips accent", 0, right, {}, { 40, false, false, 0.5f }, 40, { 40, false, true, 0.5f } },
        { "erase mode erases", 3, left, {}, { 40, true, true, 0.5f }, 40, { -1, false, false, 0.72f } },
        { "alt in note mode erases", 0, left, alt, { 40, true, true, 0.5f }, 47, { -1, false, false, 0.72f } },
        { "other row in note mode replaces the note, keeping the rest", 0, left, {}, { 40, true, true, 0.4f }, 46, { 46, true, true, 0.4f } },
        { "a note placed over a near-silent step gets the default velocity", 0, left, {}, { 40, false, false, 0.05f }, 42, { 42, false, false, 0.72f } },
    };

    for (const auto& row : rows)
    {
        // Both copies are emptied, so nothing carries over from the row before; the starting step
        // is then written to the processor and loaded into the grid.
        grid.clearSteps();
        processor.clearPattern();
        processor.setPatternStep (6, row.before.note, row.before.tie, row.before.accent, row.before.velocity);
        loadFromProcessor();
        grid.setEditMode (row.mode);
        // Comes after the set-up, so that the count below covers the click alone.
        reports.clear();

        MouseDriver mouse { grid, row.buttons, row.extra };
        mouse.click (at (6, rowOf (row.clickNote)));
        EXPECT_EQ (reports.size(), 1u) << row.what;
        EXPECT_TRUE (stepIs (processorStep (6), row.after)) << row.what;
        // The grid's own copy must agree with the processor's, as nothing reloads it after an
        // edit.
        EXPECT_TRUE (stepIs (grid.getStep (6), row.after)) << row.what;
    }
}

TEST_F (StepGridFixture, DraggingAcrossStepsAppliesTheModeOncePerStep)
{
    for (int i = 0; i < 6; ++i)
        processor.setPatternStep (i, 40 + i, false, false, 0.8f);
    loadFromProcessor();

    grid.setEditMode (3);
    MouseDriver mouse { grid };
    // The gesture visits steps 1, 1, 2, 3 and 3. A move within a step only changes the row and
    // must not apply the mode again, so five events give three reports. The rows differ from those
    // of the notes, which does not matter to erasing.
    mouse.down (at (1, 3));
    mouse.drag (at (1, 5));
    mouse.drag (at (2, 5));
    mouse.drag (at (3, 0));
    mouse.drag (at (3, 1));
    mouse.up (at (3, 1));
    // An assert, because the next lines index into the reports.
    ASSERT_EQ (reports.size(), 3u);
    EXPECT_EQ (reports[0].index, 1);
    EXPECT_EQ (reports[2].index, 3);
    for (int i = 1; i <= 3; ++i)
        EXPECT_EQ (processor.getPatternStepNote (i), -1);
    EXPECT_EQ (processor.getPatternStepNote (0), 40);
    EXPECT_EQ (processor.getPatternStepNote (4), 44);

    // Painting notes along a row in note mode.
    grid.setEditMode (0);
    // The erasing above left three reports, which would otherwise be counted with the painting.
    reports.clear();
    mouse.down (at (8, rowOf (41)));
    mouse.drag (at (9, rowOf (41)));
    mouse.drag (at (10, rowOf (41)));
    mouse.up (at (10, rowOf (41)));
    EXPECT_EQ (reports.size(), 3u);
    for (int i = 8; i <= 10; ++i)
        EXPECT_EQ (processor.getPatternStepNote (i), 41);
}

TEST_F (StepGridFixture, NotesOutsideTheViewSurviveLoadsAndEditsOfOtherFields)
{
    processor.setPatternStep (3, 90, false, false, 0.6f); // far above the rows 36..48
    processor.setPatternStep (4, 20, true, false, 0.7f);  // below them
    loadFromProcessor();
    EXPECT_EQ (grid.getStep (3).note, 90);
    EXPECT_EQ (grid.getStep (4).note, 20);

    MouseDriver mouse { grid };
    // An edit elsewhere must leave the out-of-view notes of other steps alone, not pull them into
    // the visible range.
    mouse.click (at (5, rowOf (40)));
    EXPECT_EQ (processor.getPatternStepNote (3), 90);
    EXPECT_EQ (processor.getPatternStepNote (4), 20);

    // Flipping the tie or accent of a step whose note is out of view keeps its note.
    grid.setEditMode (1);
    // Row 0 stands for note 48, yet the step keeps note 90: in tie and accent mode the click picks
    // the step and its row is ignored.
    mouse.click (at (3, 0));
    EXPECT_TRUE (stepIs (processorStep (3), { 90, true, false, 0.6f }));
    grid.setEditMode (2);
    mouse.click (at (4, 12));
    EXPECT_TRUE (stepIs (processorStep (4), { 20, true, true, 0.7f }));

    // Editing that step's note does replace it.
    grid.setEditMode (0);
    mouse.click (at (3, rowOf (44)));
    EXPECT_EQ (processor.getPatternStepNote (3), 44);
}

TEST_F (StepGridFixture, SilentLoadsReportNothingAndGesturesReportEveryChangeEachTime)
{
    grid.setStep (1, { 40, false, false, 0.5f });
    // Valid indices are 0 to 15 here. Writes to -1 and 16 are ignored, and reading step 16 gives
    // an empty step with note -1.
    grid.setStep (-1, { 40, false, false, 0.5f });
    grid.setStep (16, { 40, false, false, 0.5f });
    EXPECT_TRUE (reports.empty());
    EXPECT_EQ (grid.getStep (16).note, -1);
    EXPECT_TRUE (stepIs (grid.getStep (1), { 40, false, false, 0.5f }));

    grid.setEditMode (1);
    MouseDriver mouse { grid };
    mouse.click (at (1, 0));
    // The second click restores the tie to what it was, yet it must be reported as well: reports
    // follow each change, not the net result.
    mouse.click (at (1, 0));
    EXPECT_EQ (reports.size(), 2u);
    EXPECT_FALSE (grid.getStep (1).tie);
}

TEST_F (StepGridFixture, APressAboveOrBelowTheRowsActsOnTheEdgeRow)
{
    const auto geo = grid.geometry();
    MouseDriver mouse { grid };
    // The vertical position is clamped to the rows, so 5 px above the grid gives note 48 and 4 px
    // below it gives note 36.
    mouse.click ({ at (2, 0).x, geo.grid.getY() - 5.0f });
    EXPECT_EQ (processor.getPatternStepNote (2), 48);
    mouse.click ({ at (3, 0).x, geo.grid.getBottom() + 4.0f });
    EXPECT_EQ (processor.getPatternStepNote (3), 36);
}

TEST_F (StepGridFixture, TheNoteNameColumnAuditionsRowsAndFollowsADrag)
{
    const auto geo = grid.geometry();
    const float x = geo.noteColumn.getCentreX();
    MouseDriver mouse { grid };
    mouse.down ({ x, at (0, rowOf (45)).y });
    mouse.drag ({ x, at (0, rowOf (44)).y });
    // One pixel further is still row 44, so the note is not struck again. Only a change of row
    // ends the old note and starts the next, in that order.
    mouse.drag ({ x, at (0, rowOf (44)).y + 1.0f });
    mouse.drag ({ x, at (0, rowOf (43)).y });
    mouse.up ({ x, at (0, rowOf (43)).y });
    EXPECT_EQ (previews, juce::StringArray ({ "on 45 0.85", "off 45", "on 44 0.85", "off 44", "on 43 0.85", "off 43" }));
    // Auditioning from this column must never edit the pattern.
    EXPECT_TRUE (reports.empty());
}

TEST (StepPhraseGrid, NoteRangeAndSettersClamp)
{
    struct Row
    {
        int base, rows, expectedBase, expectedRows;
    };
    // The base is held to 0..127 and the rows to 1..36, then cut so that the top note stays within
    // 127. From base 120 only the 8 notes 120..127 remain, and base 200 becomes 127 with a single
    // row.
    const Row rows[] = { { 120, 13, 120, 8 }, { 36, 40, 36, 36 }, { -5, 0, 0, 1 }, { 200, 5, 127, 1 }, { 60, -3, 60, 1 } };
    StepPhraseGrid grid;
    for (const auto& row : rows)
    {
        grid.setNoteRange (row.base, row.rows);
        EXPECT_EQ (grid.getBaseNote(), row.expectedBase) << row.base << " " << row.rows;
        EXPECT_EQ (grid.getRows(), row.expectedRows) << row.base << " " << row.rows;
    }

    grid.setStepCount (8);
    grid.setPlayheadStep (20);
    // A playhead past the end is held to the last step. Shortening the grid beneath it is
    // different: step 7 is then outside 0..3, and the playhead is cleared to -1 rather than moved
    // to step 3.
    EXPECT_EQ (grid.getPlayheadStep(), 7);
    grid.setStepCount (4);
    EXPECT_EQ (grid.getPlayheadStep(), -1);
    grid.setPlayheadStep (-7);
    EXPECT_EQ (grid.getPlayheadStep(), -1);

    // Steps beyond a shortened count keep their contents.
    grid.setStepCount (8);
    grid.setStep (6, { 50, false, false, 0.5f });
    grid.setStepCount (4);
    // A step beyond the count reads as empty although its note is still stored, as growing the
    // grid again shows.
    EXPECT_EQ (grid.getStep (6).note, -1);
    grid.setStepCount (8);
    EXPECT_EQ (grid.getStep (6).note, 50);
}

TEST (StepPhraseGrid, ManyStepsScrollWithTheWheelAndTheBars)
{
    StepPhraseGrid grid;
    grid.setSize (400, 200);
    grid.setSquareCells (false);
    grid.setNoteRange (36, 13);
    grid.setStepCount (128);
    const auto geo = grid.geometry();
    // Columns are at least 28 px wide, so 128 steps do not fit in 400 px and the grid shows only
    // the whole columns that do.
    EXPECT_EQ (geo.visibleSteps, (int) (geo.grid.getWidth() / 28.0f));
    EXPECT_TRUE (grid.getHorizontalScrollBar().isVisible());

    struct Row
    {
        float dx, dy;
        // Expected after the event. The rows run in order on one grid, so each starts where the
        // last one ended: the third adds 0.5 * 6 = 3 steps to 6 and gives 9.
        int firstStep, baseNote;
    };
    // The last start that still fills the view; a huge wheel movement stops here.
    const int lastStart = 128 - geo.visibleSteps;
    const Row rows[] = {
        { 1.0f, 0.0f, 0, 36 },     // already at the start
        { -1.0f, 0.0f, 6, 36 },    // six steps per unit
        { -0.5f, 0.2f, 9, 36 },    // horizontal outweighs vertical
        { 0.0f, 0.3f, 9, 37 },     // one note per event, whatever the size
        { 0.0f, -2.0f, 9, 36 },
        { -100.0f, 0.0f, lastStart, 36 },
        { 0.0f, 0.0f, lastStart, 36 },
    };
    for (const auto& row : rows)
    {
        juce::MouseWheelDetails wheel {};
        wheel.deltaX = row.dx;
        wheel.deltaY = row.dy;
        grid.mouseWheelMove (quarlow::test::mouseEventAt (grid, { 100.0f, 100.0f }), wheel);
        EXPECT_EQ (grid.getFirstVisibleStep(), row.firstStep) << row.dx << " " << row.dy;
        EXPECT_EQ (grid.getBaseNote(), row.baseNote) << row.dx << " " << row.dy;
    }
    EXPECT_EQ ((int) grid.getHorizontalScrollBar().getCurrentRangeStart(), lastStart);

    // Moving the vertical bar's thumb sets the base note.
    grid.getVerticalScrollBar().setCurrentRangeStart (60.0, juce::sendNotificationSync);
    EXPECT_EQ (grid.getBaseNote(), 60);
}

TEST (StepPhraseGrid, ZeroAndTinySizesPaintAndHitTestSafely)
{
    for (auto size : { juce::Point<int> (0, 0), juce::Point<int> (1, 1), juce::Point<int> (11, 11), juce::Point<int> (70, 12) })
    {
        StepPhraseGrid grid;
        grid.setSize (size.x, size.y);
        grid.setStep (0, { 40, false, false, 0.5f });
        // The left edge belongs to no step at these sizes, while rowAt must still give a row that
        // exists.
        EXPECT_EQ (grid.stepAt (0.0f), -1);
        const int row = grid.rowAt (5.0f);
        EXPECT_TRUE (row >= 0 && row < grid.getRows());
        MouseDriver mouse { grid };
        mouse.click ({ 0.5f, 0.5f });
        // An image needs at least one pixel each way, so the empty size is tested for hits only.
        if (size.x > 0 && size.y > 0)
            quarlow::test::paintImage (size.x, size.y, [&] (juce::Graphics& g) { grid.paint (g); });
    }
}

TEST (StepPhraseGrid, PaintsPlacedNotesInTheirRowsOrOnTheNearestEdgeRowAndTheHintWhenEmpty)
{
    StepPhraseGrid grid;
    grid.setSize (600, 300);
    grid.setSquareCells (false);
    const auto accent = tessik::theme::activeTheme().colour (tessik::theme::ColourRole::accentPrimary);

    const auto empty = quarlow::test::paintImage (600, 300, [&] (juce::Graphics& g) { grid.paint (g); });
    grid.setStep (3, { 42, false, false, 1.0f });
    const auto placed = quarlow::test::paintImage (600, 300, [&] (juce::Graphics& g) { grid.paint (g); });
    // Sampled left of the note's name, inside the block.
    const auto centre = grid.cellCentre (3, 48 - 42);
    const int x = (int) (centre.x - grid.geometry().columnWidth / 2.0f) + 4, y = (int) centre.y;
    EXPECT_TRUE (quarlow::test::coloursNear (placed.getPixelAt (x, y), accent, 2));
    // The same pixel without the note shows that the colour comes from the block and not from the
    // background.
    EXPECT_FALSE (quarlow::test::coloursNear (empty.getPixelAt (x, y), accent, 2));

    // A note outside the rows keeps its pitch and shows on the nearest edge row.
    struct Outside
    {
        int note, edgeRow;
    };
    // Note 90 is above the rows and shows in row 0; note 20 is below and shows in row 12, the
    // last.
    for (const auto& outside : { Outside { 90, 0 }, Outside { 20, 12 } })
    {
        grid.setStep (3, { outside.note, false, false, 1.0f });
        EXPECT_EQ (grid.getStep (3).note, outside.note);
        const auto image = quarlow::test::paintImage (600, 300, [&] (juce::Graphics& g) { grid.paint (g); });
        const auto edge = grid.cellCentre (3, outside.edgeRow);
        EXPECT_TRUE (quarlow::test::coloursNear (image.getPixelAt (x, (int) edge.y), accent, 2)) << outside.note;
        EXPECT_FALSE (quarlow::test::coloursNear (empty.getPixelAt (x, (int) edge.y), accent, 2)) << outside.note;
    }
}
} // namespace

namespace
{
TEST (StepPhraseGrid, EachStepOfATiedRunShowsTheWholeNameInItsOwnCell)
{
    // The steps after the head draw their blocks over the rest of the run: the head's name stays
    // in its own cell, where nothing covers it, as a lone note's does.
    StepPhraseGrid grid;
    grid.setSize (1200, 300);
    grid.setSquareCells (false);
    grid.setStep (0, { 48, false, false, 1.0f });
    // Painted before the tie is added, as the reference for the comparison below.
    const auto lone = quarlow::test::paintImage (1200, 300, [&] (juce::Graphics& g) { grid.paint (g); });
    grid.setStep (1, { 48, true, false, 1.0f });
    const auto tied = quarlow::test::paintImage (1200, 300, [&] (juce::Graphics& g) { grid.paint (g); });

    const auto geo = grid.geometry();
    ASSERT_GE (geo.columnWidth, 40.0f) << "wide enough for the name with its octave";
    // Inside the head block, clear of its rounded right end.
    const auto head = juce::Rectangle<float> (geo.grid.getX() + 4.0f, geo.grid.getY(), geo.columnWidth - 10.0f, geo.rowHeight).toNearestInt();
    EXPECT_TRUE (quarlow::test::imagesEqual (lone.getClippedImage (head), tied.getClippedImage (head)));
}
} // namespace
