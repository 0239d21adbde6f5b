#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

namespace tessik::widgets
{
// A piano-roll editor for a short monophonic phrase: up to 128 steps by up to 36 note rows, each
// step holding at most one note with tie, accent and velocity. Gestures place, tie, accent,
// erase, stretch and re-velocity notes and report every changed step; the note-name column
// auditions rows. The owner loads steps silently and shows the playhead and the scale.
class StepPhraseGrid : public juce::Component, private juce::ScrollBar::Listener
{
public:
    struct Step
    {
        int note = -1; // 0..127, or -1 for an empty step
        bool tie = false;
        bool accent = false;
        float velocity = 0.72f;

        bool operator== (const Step& other) const noexcept
        {
            return note == other.note && tie == other.tie && accent == other.accent && velocity == other.velocity;
        }
        bool operator!= (const Step& other) const noexcept { return ! operator== (other); }
    };

    static constexpr int maxSteps = 128;
    static constexpr int maxRows = 36;
    static constexpr float minimumColumnWidth = 28.0f;

    // Where everything lies, recomputed from the bounds on every call.
    struct Geometry
    {
        juce::Rectangle<float> beatStrip;
        juce::Rectangle<float> noteColumn;
        juce::Rectangle<float> grid;
        float cellSize = 0.0f;
        int visibleSteps = 1;
        float columnWidth = 0.0f;
        float rowHeight = 0.0f;
    };

    StepPhraseGrid();
    ~StepPhraseGrid() override;

    std::function<void (int index, Step step)> onStepChanged;
    std::function<void (int note, float velocity)> onPreviewNoteOn;
    std::function<void (int note)> onPreviewNoteOff;
    // Around every press, from the button going down (before any step changes) to it coming up
    // (after the last): the steps changed in between are one edit of the user's.
    std::function<void()> onEditGestureBegin;
    std::function<void()> onEditGestureEnd;

    void setNoteRange (int baseNote, int rows);
    void setStepCount (int count);
    void setStepsPerBeat (int steps);
    void setBeatsPerBar (int beats);
    void setEditMode (int mode);
    void setPlayheadStep (int step);
    void setReferenceNote (int note);
    void setScale (int rootNote, int mask12);
    void setShowBeatNumbers (bool show);
    void setSquareCells (bool square);
    // A silent load: no callback.
    void setStep (int index, Step step);
    Step getStep (int index) const;
    void clearSteps();

    int getBaseNote() const noexcept { return baseNote; }
    int getRows() const noexcept { return rows; }
    int getStepCount() const noexcept { return stepCount; }
    int getFirstVisibleStep() const noexcept { return firstVisibleStep; }
    int getPlayheadStep() const noexcept { return playheadStep; }
    int getEditMode() const noexcept { return editMode; }
    int getPreviewingNote() const noexcept { return previewingNote; }
    int getHoverStep() const noexcept { return hoverStep; }
    int getHoverRow() const noexcept { return hoverRow; }
    juce::ScrollBar& getHorizontalScrollBar() noexcept { return horizontalBar; }
    juce::ScrollBar& getVerticalScrollBar() noexcept { return verticalBar; }

    Geometry geometry() const;
    // The step under x, or -1.
    int stepAt (float x) const;
    int rowAt (float y) const;
    int noteAtRow (int row) const noexcept;
    // The centre of a cell in local coordinates (for callers that place the pointer).
    juce::Point<float> cellCentre (int step, int row) const;

    static juce::String noteName (int note, bool withOctave);

    void paint (juce::Graphics& g) override;
    void resized() override;
    void mouseMove (const juce::MouseEvent& event) override;
    void mouseExit (const juce::MouseEvent& event) override;
    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;
    void mouseWheelMove (const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel) override;

private:
    void scrollBarMoved (juce::ScrollBar* bar, double newRangeStart) override;

    void storeEditedStep (int index, Step step);
    void previewNote (int note, float velocity);
    void stopPreview();
    void gesture (juce::Point<float> position, const juce::ModifierKeys& mods, bool isPress);
    void applyCommonRule (int step, juce::Point<float> position, const juce::ModifierKeys& mods);
    void stretchRun (int step);
    int runHeadOf (int step) const;
    int runEndOf (int step) const;
    bool inStretchHandle (const Geometry& geo, int step, float x) const;
    void updateHover (juce::Point<float> position);
    void updateScrollBars();
    bool rowInScale (int note) const noexcept;
    int maxFirstVisibleStep (const Geometry& geo) const noexcept;

    void paintRows (juce::Graphics& g, const Geometry& geo) const;
    void paintBeatNumbers (juce::Graphics& g, const Geometry& geo) const;
    void paintLines (juce::Graphics& g, const Geometry& geo) const;
    void paintHints (juce::Graphics& g, const Geometry& geo) const;
    void paintNotes (juce::Graphics& g, const Geometry& geo) const;

    int baseNote = 36;
    int rows = 13;
    int stepCount = 16;
    int stepsPerBeat = 4;
    int beatsPerBar = 4;
    int playheadStep = -1;
    int lastGestureStep = -1;
    int velocityDragStep = -1;
    int pendingRemovalStep = -1;
    int runHead = -1;
    int hoverStep = -1, hoverRow = -1;
    int previewingNote = -1;
    int firstVisibleStep = 0;
    int referenceNote = -1;
    int scaleRoot = 0;
    int scaleMask = 0x0FFF;
    bool showBeatNumbers = true;
    bool squareCells = true;
    bool updatingScrollBars = false;
    int editMode = 0;
    juce::ScrollBar horizontalBar { false };
    juce::ScrollBar verticalBar { true };
    juce::Point<int> pressPoint;
    float pressVelocity = 0.72f;
    std::array<Step, maxSteps> steps {};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StepPhraseGrid)
};
} // namespace tessik::widgets
