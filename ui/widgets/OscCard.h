/*
 * Shows one oscillator as a card and sends the user's edits to the parameter tree, which holds the
 * sound settings. The card itself keeps only display state: isOff, relationState and the level to
 * restore. The refresh methods take that state from the parameters, and the painting and layout
 * methods read it. Two cards share the class, and oscIndex decides which parameter rows each one
 * uses.
 */
#pragma once

#include "parameters/OscillatorRows.h"
#include "tessik/widgets/AsyncParamListener.h"
#include "tessik/widgets/CommandButton.h"
#include "tessik/widgets/Knob.h"
#include "tessik/widgets/ScrubField.h"
#include "tessik/widgets/SectionFrame.h"
#include "tessik/widgets/SectionTitle.h"
#include "tessik/widgets/Toggle.h"
#include "ui/widgets/AudibleSetting.h"
#include "ui/widgets/DcwVisualiser.h"
#include "ui/widgets/OscCardLayout.h"
#include "ui/widgets/WaveStrip.h"

#include <memory>

class QuarlowAudioProcessor;

namespace quarlow::ui::widgets
{
// One phase-distortion oscillator (1 shown as "A", 2 as "B"): wave, DCW preview, SHAPE, LVL, PW, SEMI, FINE, power,
// SYNC on B and a copy of every setting from the other oscillator.
class OscCard : public tessik::widgets::SectionFrame
{
public:
    // oscIndex is 1 or 2. The processor is held by reference and must outlive the card.
    OscCard (QuarlowAudioProcessor& processor, int oscIndex);
    ~OscCard() override;

    // Safe to repeat: each one reads the current parameter value and takes no argument that could
    // be out of date.
    void refreshWaveControls();
    void refreshRelation();
    void refreshPowerFromLevel();
    void applyPowerState();
    void togglePower();
    // Copies the ten settings of the other oscillator as exactly one undo step.
    void copyFromOtherOscillator();
    double currentLevelDb() const;

    bool getIsOff() const noexcept { return isOff; }
    float getRememberedLevelDb() const noexcept { return rememberedLevel.settingToRestore(); }
    int getRelationState() const noexcept { return relationState; }

    // The controls are created in the constructor and not replaced afterwards, so these references
    // hold for as long as the card lives.
    DcwVisualiser& getDcwView() { return *dcwView; }
    WaveStrip& getWaveStrip() { return *waveStrip; }
    tessik::widgets::SectionTitle& getTitleHeader() { return *title; }
    tessik::widgets::CommandButton& getCopyButton() { return *copyButton; }
    juce::Button& getPowerButton() { return *powerButton; }
    tessik::widgets::Knob& getShapeKnob() { return *shapeKnob; }
    tessik::widgets::Knob& getLevelKnob() { return *levelKnob; }
    tessik::widgets::ScrubField& getPulseWidthField() { return *pulseWidthField; }
    tessik::widgets::ScrubField& getSemitoneField() { return *semitoneField; }
    tessik::widgets::ScrubField& getFineField() { return *fineField; }
    // Null on oscillator 1.
    tessik::widgets::Toggle* getSyncToggle() { return syncToggle.get(); }

    void paint (juce::Graphics& g) override;
    void paintOverChildren (juce::Graphics& g) override;
    void resized() override;

private:
    // Only oscillator 2 can be a clone: with relationState 2 the card of oscillator 1 still
    // answers false.
    bool isCloned() const noexcept { return relationState == 2 && oscIndex == 2; }

    QuarlowAudioProcessor& processor;
    juce::AudioProcessorValueTreeState& apvts;
    int oscIndex;
    // Refers to a shared table that supplies the IDs of this oscillator's parameters.
    const params::OscillatorRows& rows;
    // The power state last shown, not the source of truth: that is the level parameter.
    bool isOff = false;
    AudibleSetting rememberedLevel;
    std::unique_ptr<DcwVisualiser> dcwView;
    std::unique_ptr<WaveStrip> waveStrip;
    std::unique_ptr<tessik::widgets::SectionTitle> title;
    std::unique_ptr<tessik::widgets::CommandButton> copyButton;
    std::unique_ptr<juce::Button> powerButton;
    // A new listener also needs a reset in the destructor, ahead of the controls it touches.
    std::unique_ptr<tessik::widgets::AsyncParamListener> waveListener;
    std::unique_ptr<tessik::widgets::AsyncParamListener> relationListener;
    std::unique_ptr<tessik::widgets::AsyncParamListener> levelListener;
    // 0 is SPLIT, 1 LINKED and 2 CLONE; -1 occurs only during construction, to force the first
    // refresh.
    int relationState = 0;
    std::unique_ptr<tessik::widgets::Knob> shapeKnob;
    std::unique_ptr<tessik::widgets::Knob> levelKnob;
    std::unique_ptr<tessik::widgets::ScrubField> pulseWidthField;
    std::unique_ptr<tessik::widgets::Toggle> syncToggle;
    std::unique_ptr<tessik::widgets::ScrubField> semitoneField;
    std::unique_ptr<tessik::widgets::ScrubField> fineField;
};
} // namespace quarlow::ui::widgets
