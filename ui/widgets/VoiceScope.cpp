#include "VoiceScope.h"
#include "OnScreen.h"

#include "processor/QuarlowAudioProcessor.h"
#include "tessik/theme/SurfacePainters.h"
#include "tessik/theme/Theme.h"
#include "ui/themes/ThemeTokens.h"

#include <cmath>

namespace quarlow::ui::widgets
{
VoiceScope::VoiceScope (QuarlowAudioProcessor& p) : processor (p)
{
    for (int i = 0; i < voiceScopeSamples; ++i)
        window[(size_t) i] = 0.5f * (1.0f - std::cos (juce::MathConstants<float>::twoPi * (float) i / (float) (voiceScopeSamples - 1)));
    setOpaque (false);
    plotLayer.setInterceptsMouseClicks (false, false);
    plotLayer.setAccessible (false);
    addAndMakeVisible (plotLayer);
    updatePlotLayerOpacity();
    setSize (580, 216);
    setTitle (juce::String::fromUTF8 ("Voice scope \xe2\x80\x94 waveform and spectrum display"));
    startTimerHz (30);
}

VoiceScope::~VoiceScope()
{
    stopTimer();
}

bool VoiceScope::isVoiceSounding() const noexcept
{
    // A sequence or preview loop plays on after the keys are up: that is live output too.
    return processor.lastHeldNote.load (std::memory_order_relaxed) >= 0 || processor.getCurrentPerformNote() >= 0;
}

void VoiceScope::setMode (int mode)
{
    mode = juce::jlimit (0, 2, mode);
    if (mode == previewMode)
        return;
    previewMode = mode;
    // A sequence or preview loop sounds with no key held: its live trace stays.
    if (preview || ! isVoiceSounding())
    {
        renderPreview();
        preview = true;
    }
    repaint();
}

void VoiceScope::visibilityChanged()
{
    showing = isShowing();
}

void VoiceScope::parentHierarchyChanged()
{
    showing = isShowing();
}

bool VoiceScope::pullLiveSamples()
{
    const bool sounding = isVoiceSounding();
    const int n = processor.readScope (unread.data(), (int) unread.size());
    const int taken = juce::jmin (n, voiceScopeSamples);
    if (taken > 0)
        std::copy (unread.begin() + (n - taken), unread.begin() + n, samples.begin());
    const float peak = peakOf (samples.data(), taken);

    if (sounding && taken > 0 && peak > 0.0001f)
    {
        silentReads = 0;
        preview = false;
        std::fill (samples.begin() + taken, samples.end(), 0.0f);
        return true;
    }

    // A host on large blocks fills the ring only every few ticks: while the note sounds, a tick
    // that found nothing new keeps the live trace instead of counting as silence.
    if (sounding && n == 0 && ! preview)
        return false;

    ++silentReads;
    if (showing && silentReads >= 3)
    {
        renderPreview();
        preview = true;
        return true;
    }
    return taken > 0;
}

void VoiceScope::renderPreview()
{
    renderVoiceScopePreview (processor.apvts, previewMode, samples.data());
    triggerOffset = 0;
}

void VoiceScope::resized()
{
    // The plot and the trace's stroke lie 7 px or more inside the edge; the well's corners and
    // rim lie outside that.
    plotLayer.setBounds (getLocalBounds().reduced (7));
}

void VoiceScope::updatePlotLayerOpacity()
{
    const auto& theme = tessik::theme::activeTheme();
    plotLayer.setOpaque (theme.colour (theme.surface (tessik::theme::SurfaceRole::displayWell).fill).isOpaque());
}

void VoiceScope::PlotLayer::paint (juce::Graphics& g)
{
    g.setOrigin (-getPosition());
    if (isOpaque())
        tessik::theme::paintDisplayWell (g, scope, scope.getLocalBounds().toFloat(), tessik::theme::SurfaceRole::displayWell, -1.0f, -1.0f,
                                         well);
    scope.paintPlot (g);
}

void VoiceScope::timerCallback()
{
    updatePlotLayerOpacity();
    // A page shown by setVisible tells none of its children: ask each tick.
    showing = isOnScreen (*this);
    pullLiveSamples();
    const float peak = peakOf (samples.data(), voiceScopeSamples);
    triggerOffset = 0;

    const int trigger = preview ? findRisingTrigger (samples.data(), peak) : -1;
    if (trigger > 0)
        triggerOffset = trigger;

    if (preview)
        autoGain.hold (peak);
    else
        autoGain.follow (peak);

    // In a window but not on screen (another page, a minimised window): the ring is drained and
    // the gain follows, but the spectrum, which nothing shows, is not worked out.
    if (! showing && getPeer() != nullptr)
    {
        spectrumStale = true;
        return;
    }

    smoothSpectrum();

    // A settled preview looks the same tick after tick: an idle page then paints nothing.
    const Drawn now { samples, spectrum, triggerOffset, autoGain.gain, preview };
    if (now.samples != drawn.samples || now.spectrum != drawn.spectrum || now.trigger != drawn.trigger || now.gain != drawn.gain
        || now.preview != drawn.preview)
    {
        drawn = now;
        ++repaintRequests;
        plotLayer.repaint();
    }
}

void VoiceScope::smoothSpectrum()
{
    std::fill (fftWork.begin(), fftWork.end(), 0.0f);
    for (size_t i = 0; i < samples.size(); ++i)
        fftWork[i] = samples[i] * window[i];
    fft.performFrequencyOnlyForwardTransform (fftWork.data());
    // Back on screen after a hidden stretch, the spectrum starts from the sound now rather than
    // from what showed when it was hidden.
    if (spectrumStale)
        std::copy (fftWork.begin(), fftWork.begin() + (long) spectrum.size(), spectrum.begin());
    else
        for (size_t k = 0; k < spectrum.size(); ++k)
            spectrum[k] = 0.4f * fftWork[k] + 0.6f * spectrum[k];
    spectrumStale = false;
}

void VoiceScope::paint (juce::Graphics& g)
{
    // The plot layer draws over the well 30 times a second: the well comes from its cache.
    well.paint (g, *this, getLocalBounds().toFloat());
}

void VoiceScope::paintPlot (juce::Graphics& g)
{
    const auto bounds = getLocalBounds().toFloat();

    const float x0 = bounds.getX() + 8.0f, y0 = bounds.getY() + 8.0f;
    const float w = juce::jmax (bounds.getWidth() - 16.0f, 0.0f), h = juce::jmax (bounds.getHeight() - 16.0f, 0.0f);
    if (w <= 0.0f || h <= 0.0f)
        return;
    const float mid = y0 + h * 0.5f, bottom = y0 + h;

    const auto hair = token (Token::borderHair);
    g.setColour (hair.withMultipliedAlpha (0.18f));
    g.drawHorizontalLine ((int) mid, x0, x0 + w);
    g.setColour (hair.withMultipliedAlpha (0.12f));
    for (int k = 1; k <= 3; ++k)
        g.drawVerticalLine ((int) (x0 + (float) k * w / 4.0f), y0, bottom);

    const int count = juce::jmin ((int) (w * 0.25f), 96);
    if (count > 0)
    {
        const float pitch = w / (float) count;
        g.setColour (preview ? token (Token::textTertiary).withMultipliedAlpha (0.16f)
                             : token (Token::textPrimary).withMultipliedAlpha (0.24f));
        const float lowLog = std::log10 (20.0f), highLog = std::log10 (512.0f);
        for (int i = 0; i < count; ++i)
        {
            const auto bin = juce::jlimit (1, 511, (int) std::pow (10.0f, lowLog + ((float) i / (float) count) * (highLog - lowLog)));
            const float dB = 20.0f * std::log10 (juce::jmax (spectrum[(size_t) bin], 0.000001f) / 1024.0f);
            const float fraction = juce::jlimit (0.0f, 1.0f, (dB + 80.0f) / 80.0f);
            g.fillRect (juce::Rectangle<float> (x0 + (float) i * pitch, bottom - fraction * h, pitch * 0.85f, fraction * h));
        }
    }

    const int points = preview ? 512 : voiceScopeSamples;
    const int first = preview ? triggerOffset : 0;
    juce::Path trace;
    trace.preallocateSpace (3 * points + 3);
    for (int i = 0; i < points; ++i)
    {
        const float sample = samples[(size_t) juce::jmin (first + i, voiceScopeSamples - 1)];
        const float x = x0 + (float) i / (float) (points - 1) * w;
        const float y = mid - h * 0.45f * juce::jlimit (-1.0f, 1.0f, sample * autoGain.gain);
        if (i == 0)
            trace.startNewSubPath (x, y);
        else
            trace.lineTo (x, y);
    }
    g.setColour (preview ? token (Token::textSecondary).withMultipliedAlpha (0.72f) : token (Token::textPrimary));
    g.strokePath (trace, juce::PathStrokeType (1.5f, juce::PathStrokeType::beveled));
}
} // namespace quarlow::ui::widgets
