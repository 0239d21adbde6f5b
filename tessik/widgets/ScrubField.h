#pragma once

#include "FrameTimer.h"
#include "InlineValueEditorSlot.h"
#include "ScrubTrack.h"
#include "SliderParameterBinding.h"
#include "ValueControlMenu.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace tessik::widgets
{
// The compact numeric field: a label and a value in a small themed box, changed by scrubbing
// (Shift for a tenfold finer rate), by typing in place or from its context menu. Kinds 4 and 5
// add a horizontal or vertical track: a press on it puts the thumb under the pointer, a drag
// follows it (the value under the pointer is the value the track shows there), and a click on
// their value text opens typing. A press alone on the value or the label moves nothing. It takes dropped
// modulation sources 1 to 7 and pulses a ring while MIDI learn is armed. Every write that is not
// a drag is one host gesture. Message thread only.
class ScrubField : public juce::Slider, public ValueControlMenu, public juce::DragAndDropTarget
{
public:
    struct SourceDot
    {
        int source = 0;
        juce::Colour colour;
    };

    ScrubField (int kind, bool bipolar);
    ~ScrubField() override;

    // Binds the control to the parameter, replacing any earlier binding; an id that names no
    // parameter of the tree leaves the control as it is. The value parser then reads typed and
    // pasted text in the unit the parameter holds its values in.
    void attachToParameter (juce::AudioProcessorValueTreeState& tree, const juce::String& parameterId);
    juce::String getParameterId() const { return boundParameter != nullptr ? boundParameter->getParameterID() : juce::String(); }

    void setLabel (juce::String label);
    const juce::String& getLabel() const noexcept { return label; }
    void setDescription (juce::String description);
    // An empty function restores the two-decimal default.
    void setValueFormatter (std::function<juce::String (double)> formatter);
    // Replaces the value parser for typed and pasted text; empty = the value parser.
    void setTextParser (std::function<std::optional<double> (const juce::String&)> parser);

    void setModulationInfoCallbacks (std::function<juce::String()> describe, std::function<void()> remove);
    void setDepthCallbacks (std::function<float()> getter, std::function<void()> begin, std::function<void (float)> setter,
                            std::function<void()> end);
    void setSourceDotProvider (std::function<std::vector<SourceDot>()> provider);
    void setOnSourceDropped (std::function<void (int)> callback);
    void setSourceHighlight (bool on, juce::Colour colour);
    bool isSourceHighlighted() const noexcept { return sourceHighlightOn; }
    void setAcceptsModulationDrops (bool accepts);
    void setMidiLearnActive (bool active);

    int getKind() const noexcept { return kind; }
    bool isPulsing() const noexcept { return pulseTimer.isTimerRunning(); }
    float getPulsePhase() const noexcept { return pulsePhase; }
    bool isDropHovering() const noexcept { return dropHover; }
    bool isEditing() const noexcept { return editing; }
    bool isHovered() const noexcept { return hovered; }
    bool isDragging() const noexcept { return dragging; }
    juce::Rectangle<int> getValueTextBounds() const noexcept { return valueTextBounds; }
    // The track as last painted (kinds 4 and 5; empty otherwise).
    scrub_track::Line getTrack() const noexcept { return track; }
    juce::Justification getValueJustification() const noexcept { return valueJustification; }
    juce::TextEditor* getInlineEditor() const noexcept { return inlineEditor.get(); }

    // The source number of a drag description, against the seven keys "velocity" to "dcw2Env".
    static int sourceFromDescription (const juce::var& description);

    void mouseMove (const juce::MouseEvent& e) override;
    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseDoubleClick (const juce::MouseEvent& e) override;
    // Inside a scrolling panel the wheel scrolls it; the field takes it there only with Ctrl.
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;
    bool keyPressed (const juce::KeyPress& key) override;
    // Composed when asked: the routes it names are those of this moment, whatever changed them.
    juce::String getTooltip() override;
    double snapValue (double attemptedValue, DragMode dragMode) override;
    void paint (juce::Graphics& g) override;
    void focusGained (FocusChangeType cause) override;
    void focusLost (FocusChangeType cause) override;
    void resized() override;

    bool isInterestedInDragSource (const SourceDetails& details) override;
    void itemDragEnter (const SourceDetails& details) override;
    void itemDragExit (const SourceDetails& details) override;
    void itemDropped (const SourceDetails& details) override;

private:
    class PulseTimer : public FrameTimer
    {
    public:
        explicit PulseTimer (ScrubField& f) : field (&f) {}
        void timerCallback() override;

    private:
        ScrubField* field;
    };

    bool usesTrack() const noexcept { return kind == 4 || kind == 5; }
    bool isOnValueText (juce::Point<int> position) const;
    void followTrack (juce::Point<float> position);
    void followShift (const juce::MouseEvent& e);
    void updateTooltip();
    juce::String composeTooltip();
    void enterEditMode();
    void commitTypedText (int ticket, const juce::String& typed, const juce::String& shown);
    void closeEditor();
    std::optional<double> parse (const juce::String& text) const;

    // The context menu's share (ScrubFieldMenu.cpp).
    bool isValueDragRunning() const noexcept override { return sliderDragRunning; }
    std::optional<double> valueFromPastedText (const juce::String& text) const override;
    void openTypedEntry() override { enterEditMode(); }
    juce::Rectangle<int> innerArea() const;

    // Painting helpers.
    int paintLabelAndDots (juce::Graphics& g, juce::Rectangle<int> content, const std::vector<SourceDot>& dots, int maxLabelWidth);
    void paintTrack (juce::Graphics& g, juce::Rectangle<float> track, juce::Rectangle<float> fill, juce::Point<float> thumb);

    const int kind;
    const bool bipolar;
    bool hovered = false;
    bool dragging = false;
    bool sliderDragRunning = false; // the framework's press began a drag (and its gesture)
    bool pressing = false;          // inside the framework's press, which runs one drag step of its own
    bool pressOnTrack = false;      // the press put the thumb under the pointer
    bool pressOnValueText = false;  // a click there opens typing (kinds 4 and 5)
    bool editing = false;
    bool acceptsDrops = false;
    bool dropHover = false;
    bool sourceHighlightOn = false;
    juce::Colour sourceHighlightColour { juce::Colours::transparentBlack };
    float pulsePhase = 0.0f;
    juce::String label;
    juce::String description;
    std::function<juce::String (double)> valueFormatter;
    std::function<std::optional<double> (const juce::String&)> textParser;
    std::function<void (int)> onSourceDropped;
    std::function<std::vector<SourceDot>()> sourceDotProvider;
    juce::Rectangle<int> valueTextBounds;
    scrub_track::Line track;
    juce::Justification valueJustification { juce::Justification::centred };
    InlineValueEditorSlot inlineEditor;
    std::unique_ptr<SliderParameterBinding> attachment;
    const juce::RangedAudioParameter* boundParameter = nullptr; // reads typed text
    PulseTimer pulseTimer { *this };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ScrubField)
};
} // namespace tessik::widgets
