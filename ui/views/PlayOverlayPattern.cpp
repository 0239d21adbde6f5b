/*
 * Carries step data between the grid and the processor in both directions. A user's edit goes from
 * grid to processor through stepEdited, while a new length or a replaced pattern comes back
 * through syncFromProcessor. Whenever the page writes to the grid itself it holds the updating
 * flag, and stepEdited then ignores the grid's callbacks. After a change the empty state and the
 * header's status are derived again from the grid, so the grid must be up to date before they are
 * refreshed.
 */
#include "PlayOverlay.h"
#include "parameters/ParameterTable.h"

#include "processor/perform/ScaleQuantiser.h"
#include "processor/QuarlowAudioProcessor.h"
#include "RandomPhrase.h"
#include "tessik/widgets/ConfirmDialog.h"
#include "WorkspaceHost.h"

namespace quarlow::ui::widgets
{
namespace
{
constexpr int stepsPerBar = 16;

// Raises a flag for a scope so the grid's echo of the page's own writes is not sent back.
struct ScopedFlag
{
    // The earlier value is put back, not plain false, so an inner scope cannot lower the flag
    // while an outer one still needs it.
    explicit ScopedFlag (bool& f) : flag (f), previous (f) { flag = true; }
    ~ScopedFlag() { flag = previous; }
    bool& flag;
    bool previous;
};
} // namespace

void PlayOverlay::stepEdited (int index, Step step)
{
    if (updating)
        return;
    processor.setPatternStep (index, step.note, step.tie, step.accent, step.velocity);
    refreshEmptyState();
}

void PlayOverlay::beginGridEdit()
{
    // A second begin while an edit is open changes nothing, so the undo history sees one beginEdit
    // for each endEdit sent from here.
    if (std::exchange (gridEditOpen, true))
        return;
    processor.patternUndo.beginEdit ("Pattern edit");
}

void PlayOverlay::endGridEdit()
{
    if (std::exchange (gridEditOpen, false))
        processor.patternUndo.endEdit();
}

// Looks no further than the grid's current length: notes kept past the end do not count. A
// negative note means an empty step.
bool PlayOverlay::hasNotes() const
{
    for (int i = 0; i < grid.getStepCount(); ++i)
        if (grid.getStep (i).note >= 0)
            return true;
    return false;
}

void PlayOverlay::refreshEmptyState()
{
    const bool has = hasNotes();
    emptyState.setVisible (! has);
    // The subtitle and repaint follow only a change between empty and not empty, so adding a
    // second note costs neither.
    if (has != lastHasNotes)
    {
        lastHasNotes = has;
        refreshStatus();
        repaint();
    }
}

void PlayOverlay::randomisePattern()
{
    RandomPhraseSpace space;
    space.base = grid.getBaseNote();
    space.rows = grid.getRows();
    // Read from the parameters at the moment of the press; the timer's copies serve as fallbacks
    // when a parameter is missing.
    space.root = readTruncated (params::keyRoot.id, lastKeyRoot);
    space.mask = quarlow::scaleMaskForIndex (readTruncated (params::keyScale.id, lastKeyScale));

    const auto phrase = makeRandomPhrase (random, grid.getStepCount(), space);
    {
        // The whole phrase is one undo step.
        const quarlow::ScopedPatternEdit edit (processor.patternUndo, "Random pattern");
        ScopedFlag raised (updating);
        for (int i = 0; i < (int) phrase.size(); ++i)
        {
            const auto& step = phrase[(size_t) i];
            grid.setStep (i, step);
            // With the flag raised stepEdited drops the grid's echo, so each step has to be sent
            // to the processor here.
            processor.setPatternStep (i, step.note, step.tie, step.accent, step.velocity);
            refreshEmptyState();
        }
    }
    refreshEmptyState();
}

void PlayOverlay::clearPatternWithConfirmation()
{
    // The tab acts as a push button: it is unlit at once, whether or not the user goes on to
    // confirm.
    clearTab.setToggleState (false, juce::dontSendNotification);
    if (! hasNotes())
    {
        clearPatternNow();
        return;
    }

    tessik::widgets::ConfirmDialog::Config config;
    config.title = "Clear pattern?";
    config.message = "This removes every note in the current pattern.";
    config.confirmLabel = "Clear";
    config.cancelLabel = "Cancel";
    config.kind = tessik::widgets::ConfirmDialog::destructiveKind;
    // The dialog's answer may come after the page has been deleted; the pointer is then null and
    // the callback does nothing.
    juce::Component::SafePointer<PlayOverlay> safe (this);
    // Over the editor's scaled content, where the workspace lies, as the editor's other dialogs.
    auto* workspace = findParentComponentOfClass<views::WorkspaceHost>();
    auto* dialogParent = workspace != nullptr && workspace->getParentComponent() != nullptr ? workspace->getParentComponent() : getTopLevelComponent();
    tessik::widgets::ConfirmDialog::show (*dialogParent, std::move (config), [safe] {
        if (auto* page = safe.getComponent())
            page->clearPatternNow();
    });
}

void PlayOverlay::clearPatternNow()
{
    {
        ScopedFlag raised (updating);
        grid.clearSteps();
    }
    // Clearing the grid hides its playhead; a running loop goes on through the empty steps.
    grid.setPlayheadStep (lastPlayhead);
    processor.clearPattern();
    refreshEmptyState();
    refreshStatus();
    repaint();
}

void PlayOverlay::setGridStepCount (int count)
{
    if (count == grid.getStepCount())
        return;
    ScopedFlag raised (updating);
    grid.setStepCount (count);
}

void PlayOverlay::setPatternBars (int bars)
{
    // An unsupported count becomes 8, so 3 bars gives 8 * 16 = 128 steps.
    if (bars != 1 && bars != 2 && bars != 4 && bars != 8)
        bars = 8;
    barCount = bars;
    setGridStepCount (bars * stepsPerBar);
    processor.setPatternLength (bars * stepsPerBar);
    syncFromProcessor(); // a longer pattern shows the steps the processor kept past the old end
    refreshStatus();
    repaint();
}

// Takes the length from the processor, which need not be whole bars of a listed size. A length of
// 32 selects id 2; a length of 48 makes barCount 3 but passes id 0 to the box, as 3 bars is not
// among its choices.
void PlayOverlay::refreshBarsFromLength()
{
    const int n = processor.getPatternLength();
    setGridStepCount (n);
    barCount = n / stepsPerBar;
    const bool wholeBars = n == 16 || n == 32 || n == 64 || n == 128;
    barsBox.setSelectedId (wholeBars ? n / stepsPerBar : 0, juce::dontSendNotification);
    refreshStatus();
    repaint();
}

void PlayOverlay::syncFromProcessor()
{
    {
        ScopedFlag raised (updating);
        grid.setStepCount (processor.getPatternLength());
        // Runs to the grid's maximum, not the pattern length, so steps past the end are copied
        // too. In the flags bit 0 is tie and bit 1 is accent: a value of 3 sets both.
        for (int i = 0; i < tessik::widgets::StepPhraseGrid::maxSteps; ++i)
        {
            const int stepFlags = processor.getPatternStepFlags (i);
            grid.setStep (i, Step { processor.getPatternStepNote (i), (stepFlags & 1) != 0, (stepFlags & 2) != 0,
                                    processor.getPatternStepVelocity (i) });
        }
    }
    refreshBarsFromLength();
    refreshEmptyState();
    refreshStatus();
}

// Steps and length come first, then the scale and root that the grid draws them against. The rate
// is not read here; the timer picks up a change in it.
void PlayOverlay::patternReplaced()
{
    syncFromProcessor();
    refreshScale();
    refreshPatternRoot();
    refreshEmptyState();
    refreshStatus();
}
} // namespace quarlow::ui::widgets
