#pragma once

#include "ChipPainting.h"
#include "InlineValueEditorSlot.h"
#include "SliderParameterBinding.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <optional>

namespace tessik::widgets
{
// A value chip: dragged vertically (or, set so, across its width), typed into on double-click
// once attached to a parameter. A press that does not move leaves the value. Every write that is
// not a drag is one host gesture.
class InlineChipSlider : public juce::Slider
{
public:
    explicit InlineChipSlider (juce::String label);
    ~InlineChipSlider() override;

    // An id that names no parameter of the tree leaves the chip as it is. Without a text parser,
    // typed text is read in the unit the parameter holds its values in.
    void attachToParameter (juce::AudioProcessorValueTreeState& tree, const juce::String& parameterId);
    bool isAttached() const noexcept { return attachment != nullptr; }

    void setLabel (juce::String label);
    void setChipStyle (int style);
    // An empty function restores the two-decimal default.
    void setValueFormatter (std::function<juce::String (double)> formatter);
    void setTextParser (std::function<std::optional<double> (const juce::String&)> parser);
    void setTextStyle (tessik::type::TextStyle style);
    // A horizontal drag as wide as the chip then covers the whole range, from where the value
    // is (it does not jump to the pointer), under a left-right pointer.
    void setDragsAcrossWidth (bool across);

    juce::TextEditor* getInlineEditor() const noexcept { return inlineEditor.get(); }
    // What the chip hands to the painter now.
    ChipPaintSpec paintSpec() const;

    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseDoubleClick (const juce::MouseEvent& e) override;
    // Inside a scrolling panel the wheel scrolls it; the chip takes it there only with Ctrl.
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;
    double snapValue (double attemptedValue, juce::Slider::DragMode dragMode) override;
    void resized() override;
    bool keyPressed (const juce::KeyPress& key) override;
    void paint (juce::Graphics& g) override;

private:
    void commitTypedText (int ticket, const juce::String& typed, const juce::String& shown);

    juce::String label;
    std::function<juce::String (double)> valueFormatter;
    std::function<std::optional<double> (const juce::String&)> textParser;
    tessik::type::TextStyle valueTextStyle = tessik::type::style::value;
    int chipStyle = ChipPaintSpec::plainStyle;
    bool hovered = false;
    bool pressed = false;
    bool sliderDragRunning = false; // the framework's press began a drag (and its gesture)
    // Where the press was and the pointer is, and the value at the press: a drag over a range of
    // few steps moves from there (see snapValue).
    double valueAtPress = 0.0;
    float pressY = 0.0f, pointerY = 0.0f;
    bool pressing = false;          // inside the framework's press, which runs one drag step of its own
    bool dragsAcrossWidth = false;
    std::unique_ptr<SliderParameterBinding> attachment;
    const juce::RangedAudioParameter* boundParameter = nullptr; // reads typed text
    InlineValueEditorSlot inlineEditor; // destroyed before the attachment

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (InlineChipSlider)
};
} // namespace tessik::widgets
