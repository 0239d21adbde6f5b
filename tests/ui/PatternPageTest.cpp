/*
 * Checks the note-name text functions and then drives the pattern page against a real processor,
 * reading each result from the processor, its engine or the page's own widgets. A shared fixture
 * prepares the processor, hosts the page in a window-sized parent and turns clicks, parameter
 * changes and MIDI into calls. Note, bend and pressure changes are followed by an audio block
 * before the engine is read, while clicks and undo need the message queue to run first. The last
 * tests take snapshots of the pattern as played and as shown, and compare them across undo and
 * redo.
 */
#include "ComponentSearch.h"
#include "MouseSimulation.h"
#include "processor/perform/ScaleQuantiser.h"
#include "processor/QuarlowAudioProcessor.h"
#include "ScopedEnvironment.h"
#include "support/UndoHistory.h"
#include "tessik/widgets/ConfirmDialog.h"
#include "tessik/widgets/DialogContent.h"
#include "ui/Editor.h"
#include "ui/MainPage.h"
#include "ui/views/NoteNameText.h"
#include "ui/views/PatternBeatGrouping.h"
#include "ui/views/PatternPageLayout.h"
#include "ui/views/PlayOverlay.h"
#include "ui/views/WorkspacePages.h"
#include "ui/WorkflowActions.h"
#include "UiTestSupport.h"
#include "ValueControlTestSupport.h"

#include <functional>
#include <memory>
#include <set>
#include <tuple>
#include <vector>

namespace
{
using namespace quarlow::ui::widgets;
using quarlow::test::findAll;
using quarlow::test::findButton;

// A number is taken as the note itself. A name gives (octave + 1) * 12 plus its pitch class, so C4
// is 5 * 12 = 60 and A0 is 12 + 9 = 21. Case and surrounding or inner spaces do not matter.
TEST (NoteName, ReadsNumbersAndNoteNames)
{
    struct Row
    {
        const char* text;
        // Empty when the text is no note: a letter without an octave, an unknown letter, or a
        // stray sign.
        std::optional<int> note;
    };
    // The accidental is added after the octave: B#4 is 71 + 1 = 72 and Cb4 is 60 - 1 = 59. The sum
    // is then limited to 0..127, so B#9 (132) gives 127 and Cb-1 (-1) gives 0. The flat and sharp
    // literals are split before the "4" because a hex escape takes in every hex digit that follows
    // it.
    const Row rows[] = {
        { "60", 60 },         { "C4", 60 },        { "c#3", 49 },      { "C-1", 0 },         { "C0", 12 },
        { "A0", 21 },         { "G9", 127 },       { "Bb3", 58 },      { "E#4", 65 },        { " d 4 ", 62 },
        // Accidentals cross the octave boundary instead of wrapping inside it.
        { "C\xe2\x99\xad" "4", 59 }, { "Cb4", 59 }, { "B\xe2\x99\xaf" "4", 72 }, { "B#4", 72 },
        // Kept on the keyboard.
        { "B#9", 127 },       { "Cb-1", 0 },
        { "C", std::nullopt }, { "H4", std::nullopt }, { "C+", std::nullopt }, { "", std::nullopt },
        { "C#", std::nullopt }, { "Cx", std::nullopt },
    };
    // The wrapper makes JUCE decode the bytes as UTF-8; the flat and sharp signs take three bytes
    // each.
    for (const auto& row : rows)
        EXPECT_EQ (parseNoteNameText (juce::CharPointer_UTF8 (row.text)), row.note) << row.text;
}

TEST (NoteName, WritesPitchClassAndOctave)
{
    // Takes a double, since a control's value may lie between notes: 61.4 reads as note 61, C#4.
    // Values off the keyboard show its end notes, so -3 gives C-1 and 300 gives G9.
    const std::pair<double, const char*> rows[] = { { 60.0, "C4" }, { 0.0, "C-1" }, { 127.0, "G9" },
                                                    { 61.4, "C#4" }, { -3.0, "C-1" }, { 300.0, "G9" } };
    for (const auto& [note, text] : rows)
        EXPECT_EQ (noteNameText (note), text) << note;
    // Covers the whole MIDI range, so a change to the spelling or the octave numbering on one side
    // alone fails here.
    for (int note = 0; note < 128; ++note)
        EXPECT_EQ (parseNoteNameText (noteNameText (note)), note) << "what it writes it reads back";
}

// A prepared processor with the page inside a window-sized parent (the confirmation opens there).
class PatternPage : public ::testing::Test
{
protected:
    static constexpr int blockSize = 256;

    // Rate and block size are set before prepareToPlay. At 48000 Hz a block of 256 samples lasts
    // about 5.3 ms, which the tests that count blocks depend on. The parent has the same 1336 x
    // 776 size as the layout test.
    PatternPage()
    {
        processor.setRateAndBufferSizeDetails (48000.0, blockSize);
        processor.prepareToPlay (48000.0, blockSize);
        parent.setSize (1336, 776);
    }

    // A failed assertion can leave a confirmation open. This body runs before the members are
    // destroyed, so the dialogs are abandoned while the parent, the page and the processor still
    // exist.
    ~PatternPage() override
    {
        for (auto* dialog : findAll<tessik::widgets::DialogContent> (parent))
            dialog->abandon();
    }

    // Calling this again builds the new page first and then destroys the old one, so references
    // taken from an earlier call are dead afterwards. The bounds fill the parent, so page and
    // parent coordinates agree.
    PlayOverlay& openPage()
    {
        page = std::make_unique<PlayOverlay> (processor);
        parent.addAndMakeVisible (*page);
        page->setBounds (parent.getLocalBounds());
        return *page;
    }

    // The MIDI is taken by value because processBlock wants a buffer it may change. Tests run one
    // block after a key, wheel or button action before they look at held notes or engine values.
    void runBlock (juce::MidiBuffer midi = {})
    {
        juce::AudioBuffer<float> buffer (2, blockSize);
        processor.processBlock (buffer, midi);
    }

    // The event sits at sample 0, so it belongs to the very start of the block.
    void runBlockWith (const juce::MidiMessage& message)
    {
        juce::MidiBuffer midi;
        midi.addEvent (message, 0);
        runBlock (midi);
    }

    void setParameter (const juce::String& id, float plain)
    {
        auto* parameter = processor.apvts.getParameter (id);
        // ASSERT_NE returns from this helper only; the calling test carries on with the failure
        // recorded.
        ASSERT_NE (parameter, nullptr) << id;
        // Takes the value in the parameter's own units and converts it to the 0..1 range the host
        // interface uses.
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (plain));
    }

    // One bit per note, 64 notes to a word: note 40 is bit 40 of word 0, note 72 would be bit 8 of
    // word 1.
    bool isHeld (int note) const { return ((processor.heldNoteMask[note / 64].load() >> (note % 64)) & 1u) != 0; }

    // A click as the button delivers it, with the framework's posted callback run at once.
    void click (const juce::String& text)
    {
        // Searches the whole parent by the text a button shows now, so a button whose label
        // changes with its state has to be asked for by its current label.
        auto* button = findButton (parent, text);
        ASSERT_NE (button, nullptr) << text;
        button->triggerClick();
        quarlow::test::catchUp();
    }

    // Goes straight to the processor, as a plain note without tie or accent. An open page is not
    // told by this call, so tests that write afterwards call visibilityChanged or make another
    // edit before reading the page.
    void writeNote (int step, int note)
    {
        processor.setPatternStep (step, note, false, false, 0.8f);
    }

    // Members are destroyed in reverse order, so the page goes first, then the parent it sits in,
    // and the processor it refers to last. Keep this order.
    QuarlowAudioProcessor processor;
    juce::Component parent;
    std::unique_ptr<PlayOverlay> page;
};

TEST_F (PatternPage, RateGroupsTheGridsSteps)
{
    struct Row
    {
        int index, stepsPerBeat, beatsPerBar;
    };
    // Steps per beat times beats per bar gives the steps between bar lines: index 4 gives 4 * 4 =
    // 16, index 1 gives 3 * 2 = 6. An index out of range takes the nearest end, so -2 reads as 0
    // and 9 as 6.
    const Row rows[] = { { 0, 1, 4 }, { 1, 3, 2 }, { 2, 2, 4 }, { 3, 3, 4 }, { 4, 4, 4 },
                         { 5, 6, 4 }, { 6, 8, 4 }, { -2, 1, 4 }, { 9, 8, 4 } };
    for (const auto& row : rows)
    {
        const auto grouping = beatGroupingForRate (row.index);
        EXPECT_EQ (grouping.stepsPerBeat, row.stepsPerBeat) << row.index;
        EXPECT_EQ (grouping.beatsPerBar, row.beatsPerBar) << row.index;
    }
}

TEST_F (PatternPage, LayoutKeepsEveryPartApartAndInside)
{
    // At full size the bands meet exactly: the octave-up button ends at 148 + 24 = 172 where the
    // grid starts, and the keyboard ends at 680 + 96 = 776, the bottom of the page.
    const auto layout = layoutPatternPage ({ 0, 0, 1336, 776 });
    EXPECT_EQ (layout.header, juce::Rectangle<int> (0, 0, 1336, 48));
    EXPECT_EQ (layout.previewLabel, juce::Rectangle<int> (0, 56, 440, 24));
    EXPECT_EQ (layout.notePreview, juce::Rectangle<int> (0, 84, 104, 48));
    // Each control group sits under its label.
    EXPECT_EQ (layout.patternLock.getRight(), layout.previewLabel.getRight());
    EXPECT_EQ (layout.tools[0].getX(), layout.editModeLabel.getX());
    EXPECT_EQ (layout.tools[3].getRight(), layout.editModeLabel.getRight());
    for (auto& tool : layout.tools)
        EXPECT_EQ (tool.getWidth(), 48);
    EXPECT_EQ (layout.bars.getX(), layout.phraseLabel.getX());
    EXPECT_EQ (layout.root.getX(), layout.rootLabel.getX());
    EXPECT_EQ (layout.retrig.getX(), layout.retrigLabel.getX());
    EXPECT_EQ (layout.octaveUp, juce::Rectangle<int> (0, 148, 56, 24));
    EXPECT_EQ (layout.grid.getY(), 172);
    EXPECT_EQ (layout.octaveDown.getY(), layout.grid.getBottom());
    EXPECT_EQ (layout.keyboard, juce::Rectangle<int> (0, 680, 1048, 96));
    EXPECT_EQ (layout.press, juce::Rectangle<int> (1232, 680, 104, 96));
    EXPECT_EQ (layout.emptyState, layout.grid.reduced (104, 48));

    // The same rules are tried at narrower widths, where parts are squeezed and may vanish.
    for (const int width : { 1336, 1100, 700 })
    {
        const juce::Rectangle<int> bounds (0, 0, width, 776);
        const auto l = layoutPatternPage (bounds);
        // The parts that must not overlap. Labels and the empty state are left out; the empty
        // state lies inside the grid on purpose.
        const std::vector<juce::Rectangle<int>> parts = {
            l.header, l.notePreview, l.previewLoop, l.allOff, l.patternLock, l.tools[0], l.tools[1], l.tools[2], l.tools[3],
            l.bars, l.rate, l.root, l.retrig, l.octaveUp, l.grid, l.octaveDown, l.keyboard, l.bend, l.mod, l.vel, l.press,
        };
        for (size_t i = 0; i < parts.size(); ++i)
        {
            // A part with no room may come out empty, and then its position does not matter.
            EXPECT_TRUE (bounds.contains (parts[i]) || parts[i].isEmpty()) << width << " part " << i;
            // Starting at i + 1 compares each pair once: 21 parts make 210 pairs.
            for (size_t j = i + 1; j < parts.size(); ++j)
                EXPECT_FALSE (parts[i].intersects (parts[j])) << width << " parts " << i << " and " << j;
        }
        // Whatever the width, the grid must keep at least 152 px of height.
        EXPECT_GE (l.grid.getHeight(), 200 - 48);
    }
}

TEST_F (PatternPage, TheWorkspacesPatternSlotHoldsThePage)
{
    auto slot = quarlow::ui::views::makeWorkspacePage (quarlow::ui::pagePattern, processor);
    // The slot owns the page and hands it out as a base type; the cast proves which page was made,
    // and the pointer is valid only as long as the slot lives.
    auto* pattern = dynamic_cast<PlayOverlay*> (slot.get());
    ASSERT_NE (pattern, nullptr);
    EXPECT_EQ (pattern->getTitle(), "Pattern page");
    EXPECT_EQ (pattern->getProperties()["quarlowHierarchyTier"].toString(), "secondary");
}

TEST_F (PatternPage, HeaderActionsAreFoundAtTheirCentres)
{
    auto& overlay = openPage();
    EXPECT_EQ (overlay.getHeader().getTitle(), "Pattern");
    for (const char* text : { "RANDOM", "CLEAR" })
    {
        auto* button = findButton (overlay, text);
        ASSERT_NE (button, nullptr) << text;
        EXPECT_EQ (button->getWidth(), 104) << text;
        // The centre is moved into page coordinates and looked up from the page, so this fails if
        // another component lies over the button or the header does not let the mouse through.
        const auto buttonCentre = overlay.getLocalPoint (button, button->getLocalBounds().getCentre());
        EXPECT_EQ (overlay.getComponentAt (buttonCentre), button) << text;
    }
}

TEST_F (PatternPage, LengthShowsAsStepsAndWholeBars)
{
    processor.setPatternLength (24);
    // Cleared after the length is set, so a dirty flag seen below can come only from opening the
    // page.
    processor.presetDirty.store (false);
    auto& overlay = openPage();
    EXPECT_EQ (processor.getPatternLength(), 24) << "opening writes no length";
    EXPECT_FALSE (processor.presetDirty.load());
    EXPECT_EQ (overlay.getGrid().getStepCount(), 24);
    EXPECT_EQ (overlay.getHeader().getCaption(), "24 STEPS");
    // Id 0 is how a JUCE combo box says that nothing is selected. A bar is 16 steps here, so 24
    // steps would be one and a half bars.
    EXPECT_EQ (overlay.getBarsBox().getSelectedId(), 0) << "24 steps are no whole bar count";

    writeNote (40, 70); // past the end: kept by the processor, shown once the pattern grows
    // Sent synchronously, so the processor already has the new length on the next line. Two bars
    // are 32 steps, which still leaves step 40 out of sight.
    overlay.getBarsBox().setSelectedId (2, juce::sendNotificationSync);
    EXPECT_EQ (processor.getPatternLength(), 32);
    EXPECT_EQ (overlay.getGrid().getStepCount(), 32);
    EXPECT_EQ (overlay.getHeader().getCaption(), "32 STEPS");
    EXPECT_TRUE (processor.presetDirty.load());

    // Four bars reach past step 40, so the note written earlier must now appear in the grid.
    overlay.getBarsBox().setSelectedId (4, juce::sendNotificationSync);
    EXPECT_EQ (overlay.getGrid().getStep (40).note, 70);
}

TEST_F (PatternPage, RateFollowsTheParameterWithoutChangingTheLength)
{
    for (int index = 0; index <= 6; ++index)
    {
        setParameter ("patternSyncDiv", (float) index);
        processor.setPatternLength (48);
        // Each round opens a fresh page, which must read the rate from the parameter and leave the
        // 48 steps as they are.
        auto& overlay = openPage();
        // Ids are the index plus one, because id 0 is reserved for no selection.
        EXPECT_EQ (overlay.getRateBox().getSelectedId(), index + 1);
        EXPECT_EQ (overlay.getGrid().getStepCount(), 48) << index;
        EXPECT_EQ (processor.getPatternLength(), 48) << index;
    }
}

TEST_F (PatternPage, OctaveButtonsKeepTheRowsOnTheKeyboard)
{
    struct Row
    {
        int base;
        const char* button;
        int expected;
    };
    // A click moves the base by 12 notes, limited so that all 13 rows stay within 0..127. The
    // highest base is therefore 127 - 12 = 115: from 108 the button would reach 120 and stops at
    // 115. At the bottom the base stops at 0.
    const Row rows[] = { { 108, "+ OCT", 115 }, { 0, "- OCT", 0 }, { 36, "+ OCT", 48 }, { 36, "- OCT", 24 }, { 115, "+ OCT", 115 } };
    auto& overlay = openPage();
    for (const auto& row : rows)
    {
        overlay.getGrid().setNoteRange (row.base, 13);
        click (row.button);
        EXPECT_EQ (overlay.getGrid().getBaseNote(), row.expected) << row.base << " " << row.button;
        EXPECT_EQ (overlay.getGrid().getRows(), 13);
    }
}

TEST_F (PatternPage, EachToolEditsTheClickedStep)
{
    auto& overlay = openPage();
    auto& grid = overlay.getGrid();
    // The row of note 48 is looked up rather than assumed, since it depends on the base note the
    // page opens with.
    int row48 = -1;
    for (int row = 0; row < grid.getRows(); ++row)
        if (grid.noteAtRow (row) == 48)
            row48 = row;
    ASSERT_GE (row48, 0);

    struct Row
    {
        const char* tool;
        int note, flags;
    };
    // The rows build on each other and must stay in this order. NOTE writes 48 on step 0, TIE sets
    // bit 0 (flags 1), ACCENT adds bit 1 (flags 3), and ERASE takes the note away, leaving -1.
    const Row rows[] = { { "NOTE", 48, 0 }, { "TIE", 48, 1 }, { "ACCENT", 48, 3 }, { "ERASE", -1, 0 } };
    processor.presetDirty.store (false);
    for (const auto& row : rows)
    {
        click (row.tool);
        EXPECT_EQ (grid.getEditMode(), juce::StringArray ({ "NOTE", "TIE", "ACCENT", "ERASE" }).indexOf (row.tool));
        quarlow::test::MouseDriver mouse (grid);
        mouse.click (grid.cellCentre (0, row48));
        EXPECT_EQ (processor.getPatternStepNote (0), row.note) << row.tool;
        // After ERASE there is no note, and the flags left on the step are not checked.
        if (row.note >= 0)
        {
            EXPECT_EQ (processor.getPatternStepFlags (0) & 3, row.flags) << row.tool;
        }
        EXPECT_TRUE (processor.presetDirty.load()) << row.tool;
        // Step 0 holds the only note, so the empty state must be hidden while it is there and come
        // back once it is erased.
        EXPECT_EQ (overlay.getEmptyState().isVisible(), row.note < 0) << row.tool;
    }
}

// The grid lets an accent wait on an empty step for the note placed there later; the saved
// state must bring that accent back, or the reloaded pattern plays the note unaccented.
TEST_F (PatternPage, AnAccentWaitingOnAnEmptyStepSurvivesTheSavedState)
{
    processor.clearPattern();
    auto& overlay = openPage();
    auto& grid = overlay.getGrid();
    click ("ACCENT");
    quarlow::test::MouseDriver (grid).click (grid.cellCentre (2, 0));
    ASSERT_EQ (processor.getPatternStepNote (2), -1);
    ASSERT_EQ (processor.getPatternStepFlags (2) & 2, 2) << "the accent waits on the empty step";

    // Saved and loaded into a second processor, so the accent can only have come through the state
    // data and not from memory shared with the first.
    juce::MemoryBlock state;
    processor.getStateInformation (state);
    QuarlowAudioProcessor reopened;
    reopened.setStateInformation (state.getData(), static_cast<int> (state.getSize()));
    EXPECT_EQ (reopened.getPatternStepFlags (2) & 2, 2) << "the saved pattern lost the waiting accent";
}

TEST_F (PatternPage, RandomWritesARestingPhraseInRangeAndKey)
{
    setParameter ("keyScale", 1.0f); // C major
    processor.setPatternLength (32);
    // A marker beyond the 32 steps in use; RANDOM must not touch it.
    writeNote (50, 90);
    auto& overlay = openPage();
    // Bit n of the mask is set when pitch class n belongs to the scale.
    const int mask = quarlow::scaleMaskForIndex (1);
    std::set<int> pitchClasses;
    int ties = 0, rests = 0;
    for (int seed = 1; seed <= 50; ++seed)
    {
        // Fixed seeds make each of the 50 phrases repeatable, so a failing seed can be run again
        // on its own.
        overlay.getRandom().setSeed (seed);
        click ("RANDOM");
        // The note of the step before, or -1 after a rest and at the start. A tie has to repeat
        // it, which also means that step 0 can never be a tie.
        int previous = -1;
        for (int i = 0; i < 32; ++i)
        {
            const int note = processor.getPatternStepNote (i);
            const int flags = processor.getPatternStepFlags (i);
            const float velocity = processor.getPatternStepVelocity (i);
            EXPECT_EQ (overlay.getGrid().getStep (i).note, note);
            if (note < 0)
            {
                // Rests and ties carry set velocities, 0.72 and 0.7; only freshly struck notes get
                // a varying one.
                ++rests;
                EXPECT_FLOAT_EQ (velocity, 0.72f);
            }
            else if ((flags & 1) != 0)
            {
                ++ties;
                EXPECT_GE (previous, 0) << "seed " << seed << " step " << i << ": a tie follows a note";
                EXPECT_EQ (note, previous);
                EXPECT_FLOAT_EQ (velocity, 0.7f);
            }
            else
            {
                // The range is one octave with both ends included, C2 to C3. Note 41, for example,
                // has pitch class 41 % 12 = 5, which is F and in the key, while 42 would fail the
                // next line.
                EXPECT_TRUE (note >= 36 && note <= 48) << note;
                EXPECT_TRUE ((mask >> (note % 12)) & 1) << note;
                EXPECT_TRUE (velocity >= 0.55f && velocity <= 0.95f) << velocity;
            }
            previous = note;
        }
        EXPECT_EQ (processor.getPatternStepNote (50), 90) << "steps past the length are left";
    }
    // Makes sure the branches above were reached; without ties or rests their checks would pass
    // unseen.
    EXPECT_GT (ties, 0);
    EXPECT_GT (rests, 0);

    setParameter ("keyScale", 0.0f); // chromatic: nothing is snapped
    for (int seed = 1; seed <= 50; ++seed)
    {
        overlay.getRandom().setSeed (seed);
        click ("RANDOM");
        for (int i = 0; i < 32; ++i)
            if (const int note = processor.getPatternStepNote (i); note >= 0)
                pitchClasses.insert (note % 12);
    }
    // Notes 36 to 48 cover all twelve pitch classes, so over 50 phrases each one should turn up
    // once the scale no longer limits them.
    EXPECT_EQ (pitchClasses.size(), 12u);
}

TEST_F (PatternPage, ClearAsksOnlyWhenThereAreNotes)
{
    auto& overlay = openPage();
    processor.clearPattern();
    writeNote (100, 60); // past the length: no note to show, nothing to ask about
    // The note was written behind the page's back; this call makes the page read the pattern
    // again.
    overlay.visibilityChanged();
    click ("CLEAR");
    EXPECT_EQ (tessik::widgets::ConfirmDialog::numOpen(), 0);
    // No question was asked, yet the hidden note is gone: CLEAR empties the steps beyond the
    // length too.
    EXPECT_EQ (processor.getPatternStepNote (100), -1);

    writeNote (3, 45);
    writeNote (120, 45);
    overlay.visibilityChanged();
    EXPECT_FALSE (overlay.getEmptyState().isVisible());
    click ("CLEAR");
    ASSERT_EQ (tessik::widgets::ConfirmDialog::numOpen(), 1);
    auto dialogs = findAll<tessik::widgets::DialogContent> (parent);
    ASSERT_EQ (dialogs.size(), 1u);
    EXPECT_EQ (dialogs[0]->getTitle(), "Clear pattern?");
    EXPECT_EQ (dialogs[0]->getDescription(), "This removes every note in the current pattern.");
    EXPECT_EQ (processor.getPatternStepNote (3), 45) << "nothing goes before the answer";

    // "Clear" is the dialog's button, "CLEAR" the page's. The click is only posted, so messages
    // must run until the dialog has closed.
    findButton (parent, "Clear")->triggerClick();
    ASSERT_TRUE (quarlow::test::pumpMessagesUntil ([] { return tessik::widgets::ConfirmDialog::numOpen() == 0; }));
    // The dialog may be gone before its answer has been acted on, so the pattern change is waited
    // for separately.
    quarlow::test::pumpMessagesUntil ([&] { return processor.getPatternStepNote (3) < 0; });
    for (int i = 0; i < 128; ++i)
        EXPECT_EQ (processor.getPatternStepNote (i), -1) << i;
    EXPECT_TRUE (overlay.getEmptyState().isVisible());
    EXPECT_EQ (overlay.getHeader().getSubtitle(), "Click the grid to add notes");
}

TEST_F (PatternPage, RootTakesTypedNoteNames)
{
    auto& overlay = openPage();
    auto& field = overlay.getRootField();
    // Run in order on one field: "H4" is no note, so the field must keep the 72 left by "B#4"
    // before it. "40" shows that plain numbers work as well.
    const std::pair<const char*, float> rows[] = { { "C0", 12.0f }, { "B#4", 72.0f }, { "H4", 72.0f }, { "40", 40.0f } };
    for (const auto& [typed, expected] : rows)
    {
        quarlow::test::paintComponent (field);
        quarlow::test::Pointer (field).doubleClick (field.getValueTextBounds().getCentre().toFloat());
        ASSERT_TRUE (field.isEditing()) << typed;
        // The text is put in without a change message; it is the return key that commits it.
        field.getInlineEditor()->setText (typed, false);
        quarlow::test::pressKey (*field.getInlineEditor(), juce::KeyPress::returnKey);
        quarlow::test::deliverEditorMessages();
        EXPECT_EQ (processor.apvts.getRawParameterValue ("patternRoot")->load(), expected) << typed;
    }
}

TEST_F (PatternPage, PerformanceControlsReadAsTheyPlay)
{
    auto& overlay = openPage();
    // The wheel runs from -1 to 1 over two semitones each way, shown as whole semitones: 0.2 is
    // 0.4 semitones and reads "0", with no sign at rest.
    const std::pair<float, const char*> bends[] = { { 0.5f, "+1 st" }, { -1.0f, "-2 st" }, { 0.0f, "0" }, { 0.2f, "0" }, { 1.0f, "+2 st" } };
    for (const auto& [value, text] : bends)
    {
        overlay.getBendWheel().setValue (value, false);
        EXPECT_EQ (overlay.getBendWheel().valueText(), text) << value;
    }
    // Levels are shown on the MIDI scale, value times 127 and rounded: 0.5 gives 63.5 and reads
    // "64".
    const std::pair<float, const char*> levels[] = { { 1.0f, "127" }, { 0.0f, "0" }, { 0.5f, "64" } };
    for (const auto& [value, text] : levels)
    {
        overlay.getModSlider().setValue (value, false);
        EXPECT_EQ (overlay.getModSlider().valueText(), text) << value;
        overlay.getPressurePad().setValue (value, false);
        EXPECT_EQ (overlay.getPressurePad().valueText(), text) << value;
    }
    // 0.85 * 127 = 107.95, shown as 108.
    EXPECT_EQ (overlay.getVelocitySlider().valueText(), "108") << "VEL starts at 0.85";
}

TEST_F (PatternPage, ClosingEndsOnlyWhatThePageHolds)
{
    // Note 40 and the pressure come from the host before the page exists, so they are not the
    // page's to end.
    runBlockWith (juce::MidiMessage::noteOn (1, 40, 0.8f));
    runBlockWith (juce::MidiMessage::channelPressureChange (1, 64));
    auto& overlay = openPage();
    overlay.getKeyboard().onNoteOn (48, 0.8f);
    overlay.getBendWheel().setValue (0.5f, true);
    processor.setPreviewLoopEnabled (true);
    runBlock();
    ASSERT_TRUE (isHeld (48));
    ASSERT_GT (processor.engine.getPitchBendSemitones(), 0.5f);

    // Destroying the page asks for the releases; the block after it lets the processor carry them
    // out before anything is read.
    page.reset();
    runBlock();
    EXPECT_FALSE (isHeld (48)) << "the page's own key is released";
    EXPECT_TRUE (isHeld (40)) << "the host's note plays on";
    EXPECT_FALSE (processor.isPreviewLoopEnabled()) << "the page's audition loop ends";
    EXPECT_EQ (processor.engine.getPitchBendSemitones(), 0.0f) << "its own wheel was off rest";
    EXPECT_NEAR (processor.engine.getChannelPressure(), 64.0f / 127.0f, 1.0e-6f) << "its pad was at rest: the host's pressure stays";
}

TEST_F (PatternPage, ClosingTheEditorLeavesTheHostsNotes)
{
    // Declared before the editor so that it outlives it.
    quarlow::test::ScopedSettingsFolder folder;
    runBlockWith (juce::MidiMessage::noteOn (1, 40, 0.8f));
    {
        // The editor makes its own pattern page here, and the fixture's page stays unused. The
        // inner scope destroys the editor before the last block runs.
        quarlow::ui::Editor editor (processor);
        editor.showPage (quarlow::ui::pagePattern);
        auto pages = findAll<PlayOverlay> (editor);
        ASSERT_EQ (pages.size(), 1u);
        EXPECT_TRUE (pages[0]->isVisible());
        pages[0]->getKeyboard().onNoteOn (48, 0.8f);
        runBlock();
        ASSERT_TRUE (isHeld (48));
    }
    runBlock();
    EXPECT_FALSE (isHeld (48));
    EXPECT_TRUE (isHeld (40));
}

TEST_F (PatternPage, OpeningTheEditorOnAnotherPageLeavesTheHostsBendAndPressure)
{
    quarlow::test::ScopedSettingsFolder folder;
    runBlockWith (juce::MidiMessage::noteOn (1, 40, 0.8f));
    // 16383 is the top of the 14-bit pitch wheel range, whose centre is 8192, so this is a full
    // bend up.
    runBlockWith (juce::MidiMessage::pitchWheel (1, 16383));
    runBlockWith (juce::MidiMessage::channelPressureChange (1, 64));
    const float hostBend = processor.engine.getPitchBendSemitones();
    ASSERT_GT (hostBend, 1.0f);

    quarlow::ui::Editor editor (processor);
    editor.showPage (quarlow::ui::pageSound);
    auto pages = findAll<PlayOverlay> (editor);
    // The editor holds the pattern page even while another page is shown, so merely being hidden
    // must not make it send a reset.
    ASSERT_EQ (pages.size(), 1u);
    ASSERT_FALSE (pages[0]->isVisible());
    runBlock();
    EXPECT_EQ (processor.engine.getPitchBendSemitones(), hostBend) << "the hidden page holds no bend of its own";
    EXPECT_NEAR (processor.engine.getChannelPressure(), 64.0f / 127.0f, 1.0e-6f);

    // The page's own wheel and pad, off rest when it hides, do go back.
    editor.showPage (quarlow::ui::pagePattern);
    pages[0]->getBendWheel().setValue (-0.5f, true);
    pages[0]->getPressurePad().setValue (0.3f, true);
    runBlock();
    ASSERT_LT (processor.engine.getPitchBendSemitones(), 0.0f);
    editor.showPage (quarlow::ui::pageSound);
    runBlock();
    EXPECT_EQ (processor.engine.getPitchBendSemitones(), 0.0f);
    // The pad had replaced the host's pressure, and hiding returns it to rest at 0, not to the
    // earlier 64/127.
    EXPECT_EQ (processor.engine.getChannelPressure(), 0.0f);
    EXPECT_EQ (pages[0]->getBendWheel().getValue(), 0.0f);
}

TEST_F (PatternPage, ClosingKeepsTheLatchAndARunningSequence)
{
    for (int step = 0; step < 16; ++step)
        writeNote (step, 36 + step);
    setParameter ("performMode", 1.0f);
    // With the latch on, releasing the key below does not end the sequence.
    processor.setLatchNotes (true);
    auto& overlay = openPage();
    overlay.getKeyboard().onNoteOn (48, 0.8f);
    overlay.getKeyboard().onNoteOff (48);
    for (int i = 0; i < 60; ++i) // a sixteenth at 120 bpm is 24 blocks: the first step comes one step after the key
        runBlock();
    ASSERT_GE (processor.getCurrentPerformNote(), 0);

    page.reset();
    // A sixteenth is 6000 samples and 60 blocks are 15360, so more than two steps pass after the
    // page is gone. The note read below therefore belongs to a later step, not to one left
    // sounding at closing.
    for (int i = 0; i < 60; ++i)
        runBlock();
    EXPECT_TRUE (processor.latchNotes.load());
    EXPECT_GE (processor.getCurrentPerformNote(), 0) << "the sequence plays on";
}

TEST_F (PatternPage, AllOffStopsEveryNoteAndTheLatch)
{
    processor.setLatchNotes (true);
    runBlockWith (juce::MidiMessage::noteOn (1, 40, 0.8f));
    auto& overlay = openPage();
    overlay.getKeyboard().onNoteOn (50, 0.8f);
    processor.setPreviewLoopEnabled (true);
    overlay.getPressurePad().setValue (0.6f, true);
    runBlock();
    ASSERT_TRUE (isHeld (40));

    click ("ALL OFF");
    runBlock();
    // Unlike closing the page, ALL OFF also ends the note the host holds.
    EXPECT_FALSE (isHeld (40));
    EXPECT_FALSE (isHeld (50));
    EXPECT_FALSE (processor.latchNotes.load());
    EXPECT_FALSE (processor.isPreviewLoopEnabled());
    EXPECT_EQ (findButton (overlay, "PREVIEW LOOP")->getToggleState(), false);
    EXPECT_EQ (overlay.getPressurePad().getValue(), 0.0f);
    EXPECT_EQ (processor.engine.getChannelPressure(), 0.0f);
}

TEST_F (PatternPage, LatchedKeysHoldUntilThePageHides)
{
    processor.setLatchNotes (true);
    auto& overlay = openPage();
    auto& keys = overlay.getKeyboard();
    keys.onNoteOn (43, 0.8f);
    // The key is let go while the latch is on, so both the processor and the drawn key must go on
    // showing it as held.
    keys.onNoteOff (43);
    runBlock();
    EXPECT_TRUE (isHeld (43));
    EXPECT_TRUE (keys.isNoteActive (43));
    EXPECT_TRUE (keys.isNoteLatched (43));

    processor.setLatchNotes (false);
    runBlock();
    keys.onNoteOn (45, 0.8f);
    // Hiding alone releases the keys; the page need not be destroyed. Note 45 is held without the
    // latch, note 43 was latched earlier, and neither may remain.
    overlay.setVisible (false);
    runBlock();
    EXPECT_FALSE (isHeld (45));
    EXPECT_FALSE (keys.isNoteActive (43));
}

TEST_F (PatternPage, NotePreviewPlaysDirectlyAndStopsWhenSwitchedOff)
{
    auto& overlay = openPage();
    auto& grid = overlay.getGrid();
    grid.onPreviewNoteOn (50, 0.85f);
    runBlock();
    EXPECT_EQ (processor.engine.getCurrentNote(), 50);
    EXPECT_TRUE (overlay.getKeyboard().isNoteActive (50));

    // Switched off while a preview sounds, so the running note must end in the engine and on the
    // drawn keyboard, not just later ones be refused.
    click ("NOTE PREVIEW");
    runBlock();
    EXPECT_EQ (processor.engine.getCurrentNote(), -1);
    EXPECT_FALSE (overlay.getKeyboard().isNoteActive (50));

    grid.onPreviewNoteOn (52, 0.85f);
    runBlock();
    EXPECT_EQ (processor.engine.getCurrentNote(), -1) << "preview is off";
}

TEST_F (PatternPage, PreviewLoopAndLockReachTheProcessor)
{
    // Without notes the header would ask for some instead of calling the pattern ready.
    for (int step = 0; step < 4; ++step)
        writeNote (step, 40);
    auto& overlay = openPage();
    click ("PREVIEW LOOP");
    EXPECT_TRUE (processor.isPreviewLoopEnabled());
    EXPECT_NE (findButton (overlay, "STOP LOOP"), nullptr);
    EXPECT_EQ (overlay.getHeader().getSubtitle(), "Previewing loop");
    // The same button under its other label: it reads STOP LOOP while the loop runs.
    click ("STOP LOOP");
    EXPECT_FALSE (processor.isPreviewLoopEnabled());
    EXPECT_EQ (overlay.getHeader().getSubtitle(), "Pattern ready - preview here or use Perform > Seq");

    click ("PATTERN LOCK");
    EXPECT_TRUE (processor.patternLock.load());
    click ("RETRIG");
    EXPECT_GT (processor.apvts.getRawParameterValue ("seqRetrigger")->load(), 0.5f);
}
} // namespace

namespace
{
// The pattern as the processor plays it and as the grid shows it, step by step.
struct ShownPattern
{
    int length = 0;
    // Note, flags and velocity of each step as the processor holds them.
    std::vector<std::tuple<int, int, float>> played;
    // Note, tie, accent and velocity of each step as the grid holds them. Kept apart from the
    // processor's side so that a grid that missed an update is noticed.
    std::vector<std::tuple<int, bool, bool, float>> shown;

    bool operator== (const ShownPattern& other) const
    {
        // Velocities are compared exactly, so an undo has to bring back the stored values and not
        // near ones.
        return length == other.length && played == other.played && shown == other.shown;
    }
};

ShownPattern shownPattern (const QuarlowAudioProcessor& processor, const PlayOverlay& page)
{
    ShownPattern pattern;
    pattern.length = processor.getPatternLength();
    // getGrid cannot be called on a const page; the grid is only read here.
    auto& grid = const_cast<PlayOverlay&> (page).getGrid();
    // Reads all 128 steps whatever the length, so a change past the end counts as a difference
    // too.
    for (int i = 0; i < 128; ++i)
    {
        pattern.played.emplace_back (processor.getPatternStepNote (i), processor.getPatternStepFlags (i),
                                     processor.getPatternStepVelocity (i));
        const auto step = grid.getStep (i);
        pattern.shown.emplace_back (step.note, step.tie, step.accent, step.velocity);
    }
    return pattern;
}

// Gives -1 when the note is outside the rows in view, so callers must use notes the grid is
// showing.
int rowOf (tessik::widgets::StepPhraseGrid& grid, int note)
{
    for (int row = 0; row < grid.getRows(); ++row)
        if (grid.noteAtRow (row) == note)
            return row;
    return -1;
}
} // namespace

// Every edit the page makes is one step of the editor's undo: undone, the pattern the processor
// plays and the grid shows is the one before it, step by step; redone, the one after.
TEST_F (PatternPage, EachPatternActionIsUndoneAndRedoneWhole)
{
    struct Case
    {
        const char* name;
        std::function<void (PlayOverlay&)> act;
    };
    // Arms the tool through its button and checks the grid took it before clicking, so a failure
    // points at the tool and not at the cell. The assertion leaves only this lambda, not the test.
    const auto clickCell = [this] (PlayOverlay& shown, const char* tool, int step, int note) {
        auto& grid = shown.getGrid();
        click (tool);
        ASSERT_EQ (grid.getEditMode(), juce::StringArray ({ "NOTE", "TIE", "ACCENT", "ERASE" }).indexOf (tool));
        quarlow::test::MouseDriver (grid).click (grid.cellCentre (step, rowOf (grid, note)));
    };
    const Case cases[] = {
        { "a note written", [&] (PlayOverlay& shown) { clickCell (shown, "NOTE", 1, 43); } },
        { "a note erased", [&] (PlayOverlay& shown) { clickCell (shown, "ERASE", 0, 40); } },
        { "a tie", [&] (PlayOverlay& shown) { clickCell (shown, "TIE", 4, 40); } },
        { "an accent", [&] (PlayOverlay& shown) { clickCell (shown, "ACCENT", 8, 45); } },
        { "a velocity dragged", [this] (PlayOverlay& shown) {
              // One press with three moves upwards. The velocity changes along the way, but the
              // whole drag must count as a single undo step.
              auto& grid = shown.getGrid();
              click ("NOTE");
              const auto at = grid.cellCentre (0, rowOf (grid, 40));
              quarlow::test::MouseDriver mouse (grid);
              mouse.down (at);
              for (float dy : { 6.0f, 14.0f, 30.0f })
                  mouse.drag (at.translated (0.0f, -dy));
              mouse.up (at.translated (0.0f, -30.0f));
          } },
        { "RANDOM", [this] (PlayOverlay& shown) {
              // The fixed seed gives the same phrase on each run, so this case cannot change its
              // outcome by chance.
              shown.getRandom().setSeed (7);
              click ("RANDOM");
          } },
        { "CLEAR, confirmed", [this] (PlayOverlay&) {
              click ("CLEAR");
              ASSERT_EQ (tessik::widgets::ConfirmDialog::numOpen(), 1);
              findButton (parent, "Clear")->triggerClick();
              quarlow::test::pumpMessagesUntil ([] { return tessik::widgets::ConfirmDialog::numOpen() == 0; });
              quarlow::test::pumpMessagesUntil ([&] { return processor.getPatternStepNote (0) < 0; });
          } },
        { "the bar count", [] (PlayOverlay& shown) { shown.getBarsBox().setSelectedId (4, juce::sendNotificationSync); } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        processor.clearPattern();
        processor.setPatternLength (32);
        for (int step : { 0, 4, 8, 12 })
            processor.setPatternStep (step, step == 8 ? 45 : 40, false, false, 0.8f);
        processor.setPatternStep (5, 40, false, false, 0.8f);
        auto& overlay = openPage();
        // Cleared after the pattern is set up and the page is open, so the history holds nothing
        // but the action under test. The check that nothing is left to undo depends on this.
        processor.undoManager.clearUndoHistory();
        quarlow::ui::WorkflowActions workflow (processor);

        const auto before = shownPattern (processor, overlay);
        c.act (overlay);
        const auto after = shownPattern (processor, overlay);
        // An action that changed nothing would let the undo checks below pass without proving
        // anything.
        ASSERT_FALSE (after == before);

        ASSERT_TRUE (workflow.undo());
        // The comparison is repeated while messages run, because the grid may follow the processor
        // a little later.
        EXPECT_TRUE (quarlow::test::pumpMessagesUntil ([&] { return shownPattern (processor, overlay) == before; }));
        EXPECT_FALSE (workflow.canUndo()) << "one action, one step";

        ASSERT_TRUE (workflow.redo());
        EXPECT_TRUE (quarlow::test::pumpMessagesUntil ([&] { return shownPattern (processor, overlay) == after; }));
        // Undone a second time to show that a redo puts the step back on the history.
        ASSERT_TRUE (workflow.undo());
        EXPECT_TRUE (quarlow::test::pumpMessagesUntil ([&] { return shownPattern (processor, overlay) == before; }));
    }
}

// The fault users met: Ctrl+Z after RANDOM took back an older, unseen parameter change instead.
TEST_F (PatternPage, AMixedHistoryIsUndoneInTheOrderMade)
{
    for (int step = 0; step < 16; step += 2)
        writeNote (step, 41);
    auto& overlay = openPage();
    processor.undoManager.clearUndoHistory();
    quarlow::ui::WorkflowActions workflow (processor);
    const auto modeOf = [this] { return processor.apvts.getRawParameterValue ("performMode")->load(); };
    const auto cutoffOf = [this] { return processor.apvts.getRawParameterValue ("filterCutoff")->load(); };
    const float mode = modeOf(), cutoff = cutoffOf();

    const auto written = shownPattern (processor, overlay);
    // Three changes are made in turn: playback mode, RANDOM, cutoff. The undos must take them back
    // in reverse, with the pattern edit and the parameter changes sharing one history.
    quarlow::test::gesture (processor, "performMode", { 1.0f });
    click ("RANDOM");
    const auto randomised = shownPattern (processor, overlay);
    ASSERT_FALSE (randomised == written);
    quarlow::test::gesture (processor, "filterCutoff", { 900.0f });

    ASSERT_TRUE (workflow.undo());
    EXPECT_EQ (cutoffOf(), cutoff);
    EXPECT_EQ (modeOf(), 1.0f);
    // Compared at once, without running messages: undoing the cutoff must not touch the pattern.
    EXPECT_TRUE (shownPattern (processor, overlay) == randomised);

    ASSERT_TRUE (workflow.undo());
    EXPECT_TRUE (quarlow::test::pumpMessagesUntil ([&] { return shownPattern (processor, overlay) == written; }));
    EXPECT_EQ (modeOf(), 1.0f) << "the older playback mode change stays until its own turn";

    ASSERT_TRUE (workflow.undo());
    EXPECT_EQ (modeOf(), mode);
    EXPECT_TRUE (shownPattern (processor, overlay) == written);
    EXPECT_FALSE (workflow.canUndo());

    // Redo goes forward in the order made: the mode first, then the random pattern, then the
    // cutoff.
    ASSERT_TRUE (workflow.redo());
    ASSERT_TRUE (workflow.redo());
    EXPECT_TRUE (quarlow::test::pumpMessagesUntil ([&] { return shownPattern (processor, overlay) == randomised; }));
    ASSERT_TRUE (workflow.redo());
    // The parameter stores its value in the 0..1 range, so the way there and back may not return
    // exactly 900.
    EXPECT_NEAR (cutoffOf(), 900.0f, 1.0f);
}

// Ctrl+Z pressed while a press on the grid is still held would undo the step before while the
// press's own step is not yet taken: released, that step held the undone change as well, and the
// pattern before that change could never be had back. An undo or redo waits for the press to end.
TEST_F (PatternPage, UndoAndRedoWaitForAPressOnTheGridToEnd)
{
    auto& overlay = openPage();
    processor.undoManager.clearUndoHistory();
    quarlow::ui::WorkflowActions workflow (processor);
    auto& grid = overlay.getGrid();
    click ("NOTE");
    const auto empty = shownPattern (processor, overlay);
    quarlow::test::MouseDriver (grid).click (grid.cellCentre (2, rowOf (grid, 43)));
    const auto oneNote = shownPattern (processor, overlay);
    ASSERT_FALSE (oneNote == empty);

    quarlow::test::MouseDriver mouse (grid);
    const auto at = grid.cellCentre (6, rowOf (grid, 40));
    // The note is written when the button goes down, but its undo step is not complete until the
    // button is released.
    mouse.down (at);
    ASSERT_EQ (processor.getPatternStepNote (6), 40) << "the press writes its note";
    EXPECT_FALSE (workflow.undo()) << "held: nothing is undone";
    // The refused undo must leave the earlier note alone as well.
    EXPECT_EQ (processor.getPatternStepNote (2), 43);
    mouse.up (at);
    const auto twoNotes = shownPattern (processor, overlay);

    // The two notes come back out one at a time, so the note written while undo was refused became
    // a step of its own.
    ASSERT_TRUE (workflow.undo());
    EXPECT_TRUE (quarlow::test::pumpMessagesUntil ([&] { return shownPattern (processor, overlay) == oneNote; }));
    ASSERT_TRUE (workflow.undo());
    EXPECT_TRUE (quarlow::test::pumpMessagesUntil ([&] { return shownPattern (processor, overlay) == empty; }));

    // Redo too waits for a press, here one that writes nothing.
    mouse.down ({ 1.0f, 1.0f });
    EXPECT_FALSE (workflow.redo());
    mouse.up ({ 1.0f, 1.0f });
    EXPECT_TRUE (shownPattern (processor, overlay) == empty);
    // Both redos still work, so neither the refused redo nor the press that wrote nothing has cost
    // any history.
    ASSERT_TRUE (workflow.redo());
    ASSERT_TRUE (workflow.redo());
    EXPECT_TRUE (quarlow::test::pumpMessagesUntil ([&] { return shownPattern (processor, overlay) == twoNotes; }));
}
