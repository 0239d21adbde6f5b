#pragma once

#include "tessik/widgets/FrameTimer.h"
#include "tessik/theme/PixelCache.h"
#include "tessik/widgets/ParameterDrag.h"

#include <juce_audio_processors/juce_audio_processors.h>

class QuarlowAudioProcessor;

namespace quarlow::ui::widgets
{
// Two cycles of LFO 1's shape scrolling at its rate, scaled by its depth. Dragging sideways
// edits the rate, up and down the depth, each in its own gesture.
class LfoPreviewStrip : public juce::Component, public juce::SettableTooltipClient, private tessik::widgets::FrameTimer
{
public:
    static constexpr int ticksPerSecond = 30;
    static constexpr int numPoints = 256;

    explicit LfoPreviewStrip (juce::AudioProcessorValueTreeState& tree);
    ~LfoPreviewStrip() override;

    // The shape's value at p cycles: the engine's shapes; sample-and-hold a fixed value per cycle.
    static float shapeValue (int shape, double p);
    static float sampleAndHoldValue (double p);

    // Cycles the preview advances per tick, synced at the host's tempo when it reports one.
    double cyclesPerTick() const;

    // One tick of the animation: advances the phase when showing and repaints what the curve
    // covered and now covers, nothing when the curve stands still.
    void tick();
    double getPhase() const noexcept { return phase; }

    // How strongly the strip draws over its card: the card dims it with this rather than with the
    // component's alpha, which would paint the scroll 30 times a second through a layer of its own.
    void setContentAlpha (float alpha);
    float getContentAlpha() const noexcept { return contentAlpha; }

    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;

private:
    // What a frame draws, as numbers: its curve and where the curve reaches.
    struct Curve
    {
        juce::Path path;
        juce::Rectangle<float> bounds; // the stroke's area, empty when nothing is drawn
        int shape = 0;
        float depth = 0.0f, phase = 0.0f;
        int width = 0, height = 0;
        bool sameDrawing (const Curve& o) const noexcept
        {
            return shape == o.shape && depth == o.depth && phase == o.phase && width == o.width && height == o.height;
        }
    };

    void timerCallback() override { tick(); }
    Curve currentCurve() const;

    juce::AudioProcessorValueTreeState& tree;
    ::QuarlowAudioProcessor* processor = nullptr;
    juce::RangedAudioParameter* rate = nullptr;
    juce::RangedAudioParameter* depth = nullptr;
    juce::RangedAudioParameter* shape = nullptr;
    juce::RangedAudioParameter* sync = nullptr;
    juce::RangedAudioParameter* syncBpm = nullptr;
    double phase = 0.0;
    float contentAlpha = 1.0f;
    tessik::widgets::ParameterDrag rateDrag, depthDrag;
    // The well behind the curve is still while the curve scrolls 30 times a second.
    tessik::theme::PixelCache well;
    Curve drawn;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LfoPreviewStrip)
};
} // namespace quarlow::ui::widgets
