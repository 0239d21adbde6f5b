#pragma once

#include "tessik/widgets/FrameTimer.h"
#include "PageHeader.h"
#include "tessik/widgets/AsyncChangeListener.h"
#include "tessik/widgets/ComboBox.h"
#include "tessik/widgets/CommandButton.h"
#include "tessik/widgets/EmptyState.h"
#include "tessik/widgets/PerformanceControl.h"
#include "tessik/widgets/PianoKeyboard.h"
#include "tessik/widgets/ScrubField.h"
#include "tessik/widgets/SectionFrame.h"
#include "tessik/widgets/StepPhraseGrid.h"
#include "tessik/widgets/Tab.h"

#include <array>
#include <memory>

class QuarlowAudioProcessor;

namespace quarlow::ui::widgets
{
// The Pattern page: writes the processor's step pattern on the grid, sets its length, rate, root
// and retrigger, auditions notes and the written loop, and plays the voice from its keyboard and
// performance strip. A 30 Hz timer follows what the host, presets and other pages change.
class PlayOverlay : public tessik::widgets::SectionFrame, private tessik::widgets::FrameTimer
{
public:
    explicit PlayOverlay (QuarlowAudioProcessor& processor);
    ~PlayOverlay() override;

    primitives::PageHeader& getHeader() noexcept { return header; }
    tessik::widgets::StepPhraseGrid& getGrid() noexcept { return grid; }
    tessik::widgets::PianoKeyboard& getKeyboard() noexcept { return keyboard; }
    tessik::widgets::PerformanceWheel& getBendWheel() noexcept { return bendWheel; }
    tessik::widgets::PerformanceSlider& getModSlider() noexcept { return modSlider; }
    tessik::widgets::PerformanceSlider& getVelocitySlider() noexcept { return velocitySlider; }
    tessik::widgets::PressurePad& getPressurePad() noexcept { return pressurePad; }
    tessik::widgets::EmptyState& getEmptyState() noexcept { return emptyState; }
    tessik::widgets::ComboBox& getBarsBox() noexcept { return barsBox; }
    tessik::widgets::ComboBox& getRateBox() noexcept { return rateBox; }
    tessik::widgets::ScrubField& getRootField() noexcept { return rootField; }
    // The source of RANDOM's phrases; seeded from the system clock.
    juce::Random& getRandom() noexcept { return random; }

    // One poll of the processor, as the page's timer runs it.
    void timerCallback() override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void visibilityChanged() override;

private:
    using Step = tessik::widgets::StepPhraseGrid::Step;

    void buildPerformanceControls();
    void buildTabs();
    void buildPhraseControls();

    // Notes (PlayOverlayNotes.cpp).
    void previewNote (int note, float velocity);
    void stopNotePreview();
    void keyDown (int note, float velocity);
    void keyUp (int note);
    void releaseHeldNotes();
    void forgetLatchedKeys();
    void allNotesOff();
    void returnControllersToRest (bool onlyWhereMoved);
    void relightKey (int note);
    float playedVelocity (float velocity) const;

    // The pattern (PlayOverlayPattern.cpp).
    void stepEdited (int index, Step step);
    // One press on the grid, down to up, is one undo step however many steps it writes.
    void beginGridEdit();
    void endGridEdit();
    void randomisePattern();
    void clearPatternWithConfirmation();
    void clearPatternNow();
    void setPatternBars (int bars);
    void refreshBarsFromLength();
    void syncFromProcessor();
    void setGridStepCount (int count);
    bool hasNotes() const;
    void refreshEmptyState();

    // Following the processor (PlayOverlayRefresh.cpp).
    void refreshScale();
    void refreshPatternRoot();
    void refreshRate();
    void refreshLoopButton();
    void refreshPatternLock();
    void setRetrigger (bool on);
    int readPerformMode() const;
    // A parameter's raw value truncated, or the fallback when the parameter is missing.
    int readTruncated (const char* parameterId, int fallback) const;
    void refreshStatus();
    void selectTool (int tool);
    void shiftOctave (int semitones);
    void patternReplaced();

    QuarlowAudioProcessor& processor;
    primitives::PageHeader header;
    tessik::widgets::StepPhraseGrid grid;
    tessik::widgets::PianoKeyboard keyboard;
    tessik::widgets::PerformanceWheel bendWheel;
    tessik::widgets::PerformanceSlider modSlider, velocitySlider;
    tessik::widgets::PressurePad pressurePad;

    tessik::widgets::Tab notePreviewTab { "NOTE PREVIEW" }, previewLoopTab { "PREVIEW LOOP" }, patternLockTab { "PATTERN LOCK" };
    tessik::widgets::Tab noteTab { "NOTE" }, tieTab { "TIE" }, accentTab { "ACCENT" }, eraseTab { "ERASE" };
    tessik::widgets::Tab clearTab { "CLEAR" }, randomTab { "RANDOM" }, allOffTab { "ALL OFF" }, retrigTab { "RETRIG" };
    tessik::widgets::EmptyState emptyState;
    tessik::widgets::CommandButton octaveUpButton { "+ OCT", 1 }, octaveDownButton { "- OCT", 1 };
    tessik::widgets::ComboBox barsBox, rateBox;
    tessik::widgets::ScrubField rootField { 1, false };
    std::unique_ptr<tessik::widgets::AsyncChangeListener> patternListener;

    juce::Rectangle<int> previewLabel, editModeLabel, phraseLabel, retrigLabel, rootLabel;

    std::array<bool, 128> heldKeys {};
    bool latchCopy = false;
    int previewingNote = -1;
    int barCount = 4;
    juce::Random random;

    int lastPlayhead = -2;
    int lastKeyRoot = 0, lastKeyScale = 0;
    int lastPatternRoot = 60;
    int lastRateIndex = 4;
    bool lastRetrigger = false;
    int lastPerformNote = -1;
    int lastPerformMode = 0;
    bool lastPreviewLoop = false;
    bool lastPatternLock = false;
    bool lastHasNotes = false;
    bool updating = false;
    bool gridEditOpen = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PlayOverlay)
};
} // namespace quarlow::ui::widgets
