#pragma once

#include "tessik/widgets/AsyncParamListener.h"
#include "tessik/widgets/ChipButton.h"
#include "tessik/widgets/Knob.h"
#include "tessik/widgets/SectionFrame.h"
#include "ui/widgets/LinkedOscillatorMirror.h"

#include <memory>

class QuarlowAudioProcessor;

namespace quarlow::ui::widgets
{
// How oscillator 2 relates to oscillator 1: SPLIT, LINKED or CLONE, detune in cents or hertz, drift and phase.
// While LINKED, a user's edit of either oscillator's settings in this editor is copied to the other.
class OscRelationHub : public juce::Component
{
public:
    explicit OscRelationHub (QuarlowAudioProcessor& processor);
    ~OscRelationHub() override;

    void setRelation (int index);
    void setDetuneMode (int index);
    // The unit menu's choice: converts the detune into the other unit, then writes the unit.
    void chooseDetuneUnit (int index);
    void refreshRelationView();
    void syncDetuneBinding();
    void mirrorLinkedChange (const juce::String& parameterId);
    double realParameterValue (const juce::String& id) const;
    void setRealParameterValue (const juce::String& id, double value);

    const juce::String& getBoundDetuneId() const noexcept { return boundDetuneId; }
    tessik::widgets::ChipButton& getChip (int index) { return index == 0 ? *splitChip : index == 1 ? *linkedChip : *cloneChip; }
    tessik::widgets::Knob& getDetuneKnob() { return *detuneKnob; }
    tessik::widgets::Knob& getDriftKnob() { return *driftKnob; }
    tessik::widgets::Knob& getPhaseKnob() { return *phaseKnob; }
    int getSeparatorY() const noexcept { return separatorY; }

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    juce::AudioProcessorValueTreeState& apvts;
    QuarlowAudioProcessor& processor;
    std::unique_ptr<tessik::widgets::ChipButton> splitChip, linkedChip, cloneChip;
    std::unique_ptr<tessik::widgets::Knob> detuneKnob, driftKnob, phaseKnob;
    juce::String boundDetuneId;
    int separatorY = 0;
    std::unique_ptr<tessik::widgets::AsyncParamListener> detuneModeListener;
    std::unique_ptr<tessik::widgets::AsyncParamListener> relationListener;
    std::unique_ptr<LinkedOscillatorMirror> mirror;
};

// The plain card between the oscillator cards that holds the hub.
class CentrePanel : public tessik::widgets::SectionFrame
{
public:
    explicit CentrePanel (QuarlowAudioProcessor& processor);
    OscRelationHub& getHub() { return hub; }
    void resized() override;

private:
    OscRelationHub hub;
};
} // namespace quarlow::ui::widgets
