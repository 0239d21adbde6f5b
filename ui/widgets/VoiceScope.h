#pragma once

#include "tessik/widgets/FrameTimer.h"
#include "DisplayWellCache.h"
#include "tessik/theme/PixelCache.h"
#include "ScopeAutoGain.h"
#include "VoiceScopePreview.h"

#include <juce_dsp/juce_dsp.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

class QuarlowAudioProcessor;

namespace quarlow::ui::widgets
{
// What the voice plays, as a trace over a faint log-spaced spectrum. While a note sounds it draws
// the newest output samples with a smoothed automatic gain; when nothing sounds it shows two cycles
// of the oscillators (or their mix) computed from the parameters, started at a rising crossing.
// It is the one reader of the processor's scope ring.
class VoiceScope : public juce::Component, public tessik::widgets::FrameTimer
{
public:
    explicit VoiceScope (QuarlowAudioProcessor& processor);
    ~VoiceScope() override;

    // 0 OSC 1, 1 OSC 2, 2 MIX. Unless the live trace shows what sounds, the preview is
    // recomputed at once.
    void setMode (int mode);
    int getMode() const noexcept { return previewMode; }

    // One step of the 30 Hz refresh: pull samples, find the trigger, follow the level, smooth the
    // spectrum, repaint.
    void timerCallback() override;

    bool isShowingPreview() const noexcept { return preview; }
    float getDisplayGain() const noexcept { return autoGain.gain; }
    int getTriggerOffset() const noexcept { return triggerOffset; }
    const std::array<float, voiceScopeSamples>& getSamples() const noexcept { return samples; }
    // How many ticks asked for a repaint: only those whose picture changed.
    int getTickRepaints() const noexcept { return repaintRequests; }

    void paint (juce::Graphics& g) override;
    void resized() override;
    void visibilityChanged() override;
    // The part that moves: the plot inside the well, repainted on its own each tick.
    const juce::Component& getPlotLayer() const noexcept { return plotLayer; }
    // How many times the well under the scope and its plot was rendered anew (for tests).
    int getWellRenders() const noexcept { return well.getRenderCount() + plotLayer.well.getRenderCount(); }
    void parentHierarchyChanged() override;

private:
    // Covers the plot; where the well under it is opaque it is opaque too and draws that well
    // itself, so that a tick repaints neither the scope's well nor anything behind the scope.
    struct PlotLayer : juce::Component
    {
        explicit PlotLayer (VoiceScope& s) : scope (s) {}
        void paint (juce::Graphics& g) override;
        VoiceScope& scope;
        // Its own kept well: its place on the pixel grid differs from the scope's by rounding,
        // and one cache shared by both would render anew at every paint.
        tessik::theme::PixelCache well;
    };

    void paintPlot (juce::Graphics& g);
    void updatePlotLayerOpacity();
    bool pullLiveSamples();
    void renderPreview();
    void smoothSpectrum();
    bool isVoiceSounding() const noexcept;

    QuarlowAudioProcessor& processor;
    juce::dsp::FFT fft { 10 };
    std::array<float, voiceScopeSamples> window {};
    std::array<float, voiceScopeSamples> samples {};
    // Everything the ring had unread at the last tick: a tick at 30 Hz sees more than 1024 samples
    // from 44.1 kHz on, and only the newest are shown.
    std::array<float, 4096> unread {};
    std::array<float, 2 * voiceScopeSamples> fftWork {};
    std::array<float, voiceScopeSamples / 2> spectrum {};
    int silentReads = 0;
    bool spectrumStale = false;
    bool preview = true;
    bool showing = false;
    int previewMode = scopeMix;
    int triggerOffset = 0;
    ScopeAutoGain autoGain;
    // What the last repainting tick showed.
    struct Drawn
    {
        std::array<float, voiceScopeSamples> samples {};
        std::array<float, voiceScopeSamples / 2> spectrum {};
        int trigger = -1;
        float gain = 0.0f;
        bool preview = false;
    } drawn;
    int repaintRequests = 0;
    DisplayWellCache well;
    PlotLayer plotLayer { *this };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VoiceScope)
};
} // namespace quarlow::ui::widgets
