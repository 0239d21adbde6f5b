#pragma once

#include "tessik/widgets/FrameTimer.h"
#include "tessik/widgets/ParameterDrag.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <vector>

namespace quarlow::ui::widgets
{
// The oscillator's wave at zero depth and at its current DCW depth, as the engine computes it; a vertical drag
// edits the depth. Polls its two parameters 30 times a second while showing.
class DcwVisualiser : public juce::Component, public juce::SettableTooltipClient, private tessik::widgets::FrameTimer
{
public:
    static constexpr int curvePoints = 128;

    DcwVisualiser (juce::AudioProcessorValueTreeState& tree, int oscIndex);
    ~DcwVisualiser() override;

    // Recomputes (and repaints) when the wave changed or the depth moved by 0.005 or more; true when it did.
    bool refreshCurves();
    // Shows the wave and depth of oscillator n (1 or 2): the one that sounds for this card, which
    // is oscillator 1 while oscillator 2 is its clone. A drag still edits the card's own depth.
    void showOscillator (int n);
    int getShownOscillator() const noexcept { return shownOscillator; }

    const std::vector<float>& getNeutralCurve() const noexcept { return neutral; }
    const std::vector<float>& getShapedCurve() const noexcept { return shaped; }

    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;

private:
    void timerCallback() override;

    juce::AudioProcessorValueTreeState& apvts;
    int oscIndex;
    int shownOscillator;
    // Found again only when the oscillator shown changes: each 30 Hz tick reads them.
    juce::AudioParameterChoice* waveParameter = nullptr;
    std::atomic<float>* depthValue = nullptr;
    tessik::widgets::ParameterDrag drag;
    int lastWave = -1;
    float lastDepth = -1.0f;
    std::vector<float> neutral = std::vector<float> (curvePoints, 0.0f);
    std::vector<float> shaped = std::vector<float> (curvePoints, 0.0f);
};
} // namespace quarlow::ui::widgets
