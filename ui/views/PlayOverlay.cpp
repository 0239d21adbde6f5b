/*
 * Assembles the Pattern page and connects its controls to the processor. Edits, notes and
 * controller moves go out through callbacks set during construction, while processor state comes
 * back through refresh methods, a timer and a listener for replaced patterns. Anything the page
 * itself is holding, such as a preview note, a pressed key or a bend, must be let go when the page
 * is hidden or destroyed. Section labels are painted into rectangles stored by the last resize;
 * everything else is a child component.
 */
#include "PlayOverlay.h"
#include "parameters/ParameterTable.h"

#include "NoteNameText.h"
#include "PatternPageLayout.h"
#include "PerformanceValueText.h"
#include "processor/QuarlowAudioProcessor.h"
#include "ui/HierarchyTier.h"
#include "ui/themes/ThemeTokens.h"
#include "ui/TypeScale.h"

namespace quarlow::ui::widgets
{
namespace
{
constexpr int headerActionWidth = 104;
constexpr int timerHz = 30;

// The flag decides whether a click flips the button. With it set, JUCE changes the state before
// onClick, so handlers can read the new state directly.
void setUp (juce::Button& button, const juce::String& tooltip, bool toggles)
{
    button.setTooltip (tooltip);
    button.setClickingTogglesState (toggles);
}
} // namespace

// Children and their handlers are built first, then filled from the processor. The pattern
// listener and the timer come last, so neither can call into a page that is still missing parts.
PlayOverlay::PlayOverlay (QuarlowAudioProcessor& p) : processor (p)
{
    setHierarchyTier (*this, HierarchyTier::secondary);
    setWantsKeyboardFocus (true);
    setPadding (0);
    setTitle ("Pattern page");

    header.setTitle ("Pattern");
    header.setSubtitle ("Click the grid to add notes");
    header.setCaption ("64 STEPS");
    addAndMakeVisible (header);

    grid.setNoteRange (36, 13);
    grid.setStepsPerBeat (4);
    grid.setBeatsPerBar (4);
    grid.setShowBeatNumbers (true);
    grid.setSquareCells (false);
    grid.onStepChanged = [this] (int index, Step step) { stepEdited (index, step); };
    grid.onEditGestureBegin = [this] { beginGridEdit(); };
    grid.onEditGestureEnd = [this] { endGridEdit(); };
    grid.onPreviewNoteOn = [this] (int note, float velocity) { previewNote (note, velocity); };
    // Note-offs for any other note are ignored, so a late one for an earlier cell does not cut off
    // the preview that has replaced it.
    grid.onPreviewNoteOff = [this] (int note) {
        if (note == previewingNote)
            stopNotePreview();
    };
    addAndMakeVisible (grid);

    keyboard.setKeyRange (36, 24);
    keyboard.onNoteOn = [this] (int note, float velocity) { keyDown (note, velocity); };
    keyboard.onNoteOff = [this] (int note) { keyUp (note); };
    addAndMakeVisible (keyboard);

    buildPerformanceControls();
    buildTabs();
    buildPhraseControls();

    refreshScale();
    refreshPatternRoot();
    // The raw value is a float, with above 0.5 meaning on. If the parameter is missing, the button
    // keeps its initial state.
    if (auto* retrigger = processor.apvts.getRawParameterValue (params::seqRetrigger.id))
        setRetrigger (retrigger->load() > 0.5f);
    lastPerformMode = readPerformMode();
    syncFromProcessor();

    emptyState.setTitle ("No notes yet");
    emptyState.setMessage ("Click the grid to add a note.");
    emptyState.setInterceptsMouseClicks (false, false); // clicks go through to the grid below
    emptyState.setBackdrop (true);                       // its text stands over the grid's bar lines and marks
    addAndMakeVisible (emptyState);
    refreshEmptyState();

    // The callback is handed the page as an argument and captures nothing itself.
    patternListener = tessik::widgets::AsyncChangeListener::forComponent (processor.patternChangeBroadcaster, *this,
                                                                          [] (PlayOverlay& page) { page.patternReplaced(); });
    startTimerHz (timerHz);
}

PlayOverlay::~PlayOverlay()
{
    // Closing the editor ends only what this page started: its preview, the keys it holds, its
    // loop and its own bend and pressure. Host notes, the latch and a running sequence play on.
    stopTimer();
    endGridEdit();
    // Closing ends the loop, whereas hiding the page lets it run on.
    processor.setPreviewLoopEnabled (false);
    releaseHeldNotes();
    returnControllersToRest (true);
    // Dropped explicitly, while the page and its children are still whole.
    patternListener.reset();
}

// Bend, mod and pressure are queued to the processor as they move. The velocity slider has no such
// callback, so moving it sends nothing by itself.
void PlayOverlay::buildPerformanceControls()
{
    bendWheel.setLabel ("BEND");
    bendWheel.setValueFormatter (bendValueText);
    bendWheel.onValueChange = [this] (float value) { processor.queuePitchBend (value); };
    addAndMakeVisible (bendWheel);

    modSlider.setLabel ("MOD");
    modSlider.setValueFormatter (sevenBitValueText);
    modSlider.onValueChange = [this] (float value) { processor.queueModWheel (value); };
    addAndMakeVisible (modSlider);

    velocitySlider.setLabel ("VEL");
    velocitySlider.setValueFormatter (sevenBitValueText);
    // Starts at a reading of 108, as 0.85 * 127 = 107.95.
    velocitySlider.setValue (0.85f, false);
    addAndMakeVisible (velocitySlider);

    pressurePad.setLabel ("PRESS");
    pressurePad.setValueFormatter (sevenBitValueText);
    pressurePad.onValueChange = [this] (float value) { processor.queueChannelPressure (value); };
    addAndMakeVisible (pressurePad);
}

void PlayOverlay::buildTabs()
{
    setUp (notePreviewTab, "Hear individual notes while editing the grid", true);
    notePreviewTab.setToggleState (true, juce::dontSendNotification);
    // Switching the preview off also ends a note that is sounding at that moment.
    notePreviewTab.onClick = [this] {
        if (! notePreviewTab.getToggleState())
            stopNotePreview();
    };

    setUp (previewLoopTab, "Start or stop the written pattern here without changing Perform mode", true);
    previewLoopTab.onClick = [this] {
        processor.setPreviewLoopEnabled (previewLoopTab.getToggleState());
        refreshLoopButton();
        refreshStatus();
        repaint();
    };

    setUp (patternLockTab, "Keep this pattern while loading presets", true);
    patternLockTab.onClick = [this] {
        processor.patternLock.store (patternLockTab.getToggleState());
        refreshPatternLock();
    };
    refreshPatternLock();
    latchCopy = processor.latchNotes.load();

    // The position in this table is the tool number passed to selectTool, and resized places the
    // tabs in the same order. Reordering one means reordering the others.
    const std::pair<tessik::widgets::Tab*, const char*> tools[] = {
        { &noteTab, "Click or drag cells to write notes" },
        { &tieTab, "Extend a note across steps" },
        { &accentTab, "Emphasise individual steps" },
        { &eraseTab, "Remove notes from the grid" },
    };
    for (int k = 0; k < 4; ++k)
    {
        setUp (*tools[k].first, tools[k].second, true);
        // The index is captured by value because the loop variable is gone by the time a click
        // arrives.
        tools[k].first->onClick = [this, k] { selectTool (k); };
    }
    // The page opens with the NOTE tool chosen.
    selectTool (0);

    for (auto* tab : { &notePreviewTab, &previewLoopTab, &allOffTab, &patternLockTab, &noteTab, &tieTab, &accentTab, &eraseTab })
        addAndMakeVisible (tab);
}

void PlayOverlay::buildPhraseControls()
{
    // Each item's id is its bar count, so the selected id can go straight to setPatternBars. JUCE
    // returns 0 when nothing is selected, which the handler skips.
    barsBox.addItem ("1 BAR", 1);
    barsBox.addItem ("2 BARS", 2);
    barsBox.addItem ("4 BARS", 4);
    barsBox.addItem ("8 BARS", 8);
    barsBox.setTooltip ("Pattern length");
    barsBox.onChange = [this] {
        if (const int id = barsBox.getSelectedId(); id > 0)
            setPatternBars (id);
    };
    addAndMakeVisible (barsBox);
    refreshBarsFromLength();

    // The list is filled before the parameter is attached, so its value has an entry to select.
    rateBox.addItemList ({ "1/4", "1/4t", "1/8", "1/8t", "1/16", "1/16t", "1/32" }, 1);
    rateBox.setTooltip ("Pattern playback rate");
    addAndMakeVisible (rateBox);
    rateBox.attachToParameter (processor.apvts, params::patternSyncDiv.id);
    refreshRate();

    setUp (clearTab, "Clear every note in this pattern", false);
    clearTab.onClick = [this] { clearPatternWithConfirmation(); };
    setUp (randomTab, "Generate a new pattern in the visible pitch range", false);
    // An action rather than a switch: the toggle state is cleared afterwards so the button does
    // not stay lit. The all-off button does the same.
    randomTab.onClick = [this] {
        randomisePattern();
        randomTab.setToggleState (false, juce::dontSendNotification);
    };
    header.setActions ({ { &randomTab, headerActionWidth }, { &clearTab, headerActionWidth } });

    setUp (allOffTab, "Stop playback and send all notes off", false);
    allOffTab.onClick = [this] {
        allNotesOff();
        allOffTab.setToggleState (false, juce::dontSendNotification);
    };

    const std::pair<tessik::widgets::CommandButton*, int> octaves[] = { { &octaveUpButton, 12 }, { &octaveDownButton, -12 } };
    for (auto [button, shift] : octaves)
    {
        button->setTooltip (shift > 0 ? "Octave up" : "Octave down");
        button->setMouseCursor (juce::MouseCursor::PointingHandCursor);
        // The shift is copied under a new name because a C++17 lambda cannot capture a structured
        // binding.
        button->onClick = [this, s = shift] { shiftOctave (s); };
        addAndMakeVisible (button);
    }

    setUp (retrigTab, "Restart the sequence from step 1 on each new held note", true);
    retrigTab.setTitle ("Retrigger");
    retrigTab.onClick = [this] { setRetrigger (retrigTab.getToggleState()); };
    addAndMakeVisible (retrigTab);

    // Formatter and parser are set before the parameter is attached, so its value is shown as a
    // note name from the start. Text that is no note name yields nothing instead of a guessed
    // pitch.
    rootField.setLabel ("ROOT");
    rootField.setValueFormatter ([] (double value) { return noteNameText (value); });
    rootField.setTextParser ([] (const juce::String& text) -> std::optional<double> {
        if (const auto note = parseNoteNameText (text))
            return (double) *note;
        return std::nullopt;
    });
    rootField.setDescription ("Written pitch reference used when the pattern transposes");
    addAndMakeVisible (rootField);
    rootField.attachToParameter (processor.apvts, params::patternRoot.id);
}

void PlayOverlay::paint (juce::Graphics& g)
{
    // No frame of its own: the editor's background shows through; only the section labels.
    const auto ink = token (Token::textTertiary);
    const std::pair<juce::Rectangle<int>, const char*> labels[] = {
        { previewLabel, "PREVIEW" }, { editModeLabel, "EDIT MODE" }, { phraseLabel, "PHRASE" },
        { retrigLabel, "RETRIG" },   { rootLabel, "ROOT" },
    };
    for (const auto& [area, text] : labels)
        if (! area.isEmpty())
            type::drawText (g, type::style::label, text, area, ink, juce::Justification::centredLeft);
}

// The label rectangles are copied into members because paint needs them after this local layout is
// gone. The other rectangles go straight to the children.
void PlayOverlay::resized()
{
    const auto layout = layoutPatternPage (getContentBounds());
    header.setBounds (layout.header);
    previewLabel = layout.previewLabel;
    editModeLabel = layout.editModeLabel;
    phraseLabel = layout.phraseLabel;
    rootLabel = layout.rootLabel;
    retrigLabel = layout.retrigLabel;

    notePreviewTab.setBounds (layout.notePreview);
    previewLoopTab.setBounds (layout.previewLoop);
    allOffTab.setBounds (layout.allOff);
    patternLockTab.setBounds (layout.patternLock);
    noteTab.setBounds (layout.tools[0]);
    tieTab.setBounds (layout.tools[1]);
    accentTab.setBounds (layout.tools[2]);
    eraseTab.setBounds (layout.tools[3]);
    barsBox.setBounds (layout.bars);
    rateBox.setBounds (layout.rate);
    rootField.setBounds (layout.root);
    retrigTab.setBounds (layout.retrig);

    octaveUpButton.setBounds (layout.octaveUp);
    grid.setBounds (layout.grid);
    octaveDownButton.setBounds (layout.octaveDown);
    emptyState.setBounds (layout.emptyState);

    keyboard.setBounds (layout.keyboard);
    bendWheel.setBounds (layout.bend);
    modSlider.setBounds (layout.mod);
    velocitySlider.setBounds (layout.vel);
    pressurePad.setBounds (layout.press);
}

// Hiding and showing are handled separately. On hiding, an open grid edit is closed before held
// notes and controllers are released.
void PlayOverlay::visibilityChanged()
{
    if (! isVisible())
    {
        // The loop keeps running; what the page's own keys and controls hold is let go. A wheel
        // or pad at rest sends nothing: the editor opens on another page with this one hidden, and
        // a bend or pressure the host holds must not snap back to rest for that.
        endGridEdit();
        releaseHeldNotes();
        returnControllersToRest (true);
        return;
    }
    // The pattern, scale, root, loop or lock may have changed while the page was hidden, so each
    // is read again on showing.
    syncFromProcessor();
    refreshScale();
    refreshPatternRoot();
    refreshLoopButton();
    refreshPatternLock();
    refreshEmptyState();
}
} // namespace quarlow::ui::widgets
