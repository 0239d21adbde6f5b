#pragma once

#include "tessik/widgets/FrameTimer.h"
#include "tessik/widgets/AsyncParamListener.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>

namespace quarlow::ui::widgets
{
// The voice filter's small-signal response over 20 Hz..20 kHz, computed from the engine's own
// filter, with a fainter second curve where the filter envelope's full amount moves the
// cutoff. A display only: the mouse changes nothing.
class FilterResponseStrip : public juce::Component, private tessik::widgets::FrameTimer
{
public:
    static constexpr int numPoints = 96;

    explicit FilterResponseStrip (juce::AudioProcessorValueTreeState& tree);
    ~FilterResponseStrip() override;

    void setShowEnvelopeCurve (bool show);

    // Rebuilds the curves when their inputs moved and repaints when anything drawn moved.
    void refreshIfChanged();

    // The plot inside bounds: inset 8 px, with a 16 px label band off the bottom when taller than 48.
    static juce::Rectangle<int> plotArea (juce::Rectangle<int> bounds);
    static float xForFrequency (juce::Rectangle<int> plot, double hz);
    static float yForLevel (juce::Rectangle<int> plot, double db);

    // The curve of one setting across the plot; the filter runs at filterRate.
    static juce::Path buildResponsePath (juce::Rectangle<int> plot, float cutoffHz, float resonance, int model, float phaseMix,
                                         float phaseNotch, double filterRate);

    const juce::Path& getMainCurve() const noexcept { return mainCurve; }
    const juce::Path& getEnvelopeCurve() const noexcept { return envelopeCurve; }
    juce::Rectangle<int> getPlot() const noexcept { return plot; }

    void paint (juce::Graphics& g) override;
    void resized() override;
    void mouseUp (const juce::MouseEvent&) override;

private:
    enum Input { cutoff, reso, envAmount, model, phaseMix, phaseNotch, attack, decay, sustain, release, numInputs };

    void timerCallback() override;
    // Brings the cache and curves up to date; true when something drawn moved.
    bool update();
    float realValue (Input input, float fallback) const;
    double filterRate() const;

    juce::AudioProcessorValueTreeState& tree;
    std::array<juce::RangedAudioParameter*, numInputs> parameters {};
    std::array<float, numInputs> cached {};
    juce::Path mainCurve, envelopeCurve;
    bool showEnvelopeCurve = true;
    juce::Rectangle<int> plot;
    std::unique_ptr<tessik::widgets::AsyncParamListener> listener;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FilterResponseStrip)
};
} // namespace quarlow::ui::widgets
