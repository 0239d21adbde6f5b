#pragma once

#include "tessik/widgets/AsyncParamListener.h"
#include "tessik/widgets/InlineValueEditorSlot.h"
#include "tessik/widgets/ParameterDrag.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <vector>

namespace quarlow::ui::widgets
{
// The drive stage's transfer curve for its mode and amount, with a ghost 12 dB hotter. A
// vertical drag edits the amount; a double-click opens a text field for it.
class DriveThumbnail : public juce::Component, public juce::SettableTooltipClient
{
public:
    static constexpr int numPoints = 96;

    explicit DriveThumbnail (juce::AudioProcessorValueTreeState& tree);
    ~DriveThumbnail() override;

    // The engine's curve of a mode at one point for a linear gain (x in -1..1).
    static float transferCurve (int mode, float x, float gain);

    // numPoints values of a mode's curve across -1..1, scaled so that its peak is 1; at a gain of 1
    // the line x.
    static std::vector<float> normalisedCurve (int mode, float gain);

    bool isTextFieldOpen() const noexcept { return textField.isOpen(); }
    juce::TextEditor* getTextField() const noexcept { return textField.get(); }

    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseDoubleClick (const juce::MouseEvent& e) override;

private:
    void commitText (const juce::String& text);

    juce::AudioProcessorValueTreeState& tree;
    juce::RangedAudioParameter* drive = nullptr;
    juce::RangedAudioParameter* driveMode = nullptr;
    std::unique_ptr<tessik::widgets::AsyncParamListener> listener;
    tessik::widgets::ParameterDrag drag;
    tessik::widgets::InlineValueEditorSlot textField;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DriveThumbnail)
};
} // namespace quarlow::ui::widgets
