#include "LfoPreviewStrip.h"

#include "dsp/Lfo.h"
#include "dsp/LfoShapeValue.h"
#include "dsp/LfoSyncDivisions.h"
#include "processor/QuarlowAudioProcessor.h"
#include "tessik/theme/SurfacePainters.h"
#include "tessik/theme/Theme.h"
#include "ui/ThemeTokens.h"

#include <cmath>
#include <cstdint>

namespace quarlow::ui::widgets
{
namespace
{
float realValue (juce::RangedAudioParameter* p, float fallback)
{
    return p != nullptr ? p->convertFrom0to1 (p->getValue()) : fallback;
}
} // namespace

LfoPreviewStrip::LfoPreviewStrip (juce::AudioProcessorValueTreeState& t)
    : tree (t), processor (dynamic_cast<QuarlowAudioProcessor*> (&t.processor))
{
    rate = tree.getParameter ("lfo1Rate");
    depth = tree.getParameter ("lfo1Depth");
    shape = tree.getParameter ("lfo1Shape");
    sync = tree.getParameter ("lfo1Sync");
    syncBpm = tree.getParameter ("lfoSyncBpm");

    rateDrag.parameter = rate;
    rateDrag.horizontal = 1;
    rateDrag.setPixelsPerUnit (240.0);
    depthDrag.parameter = depth;
    depthDrag.horizontal = 0;
    depthDrag.setPixelsPerUnit (200.0);

    setSize (280, 96);
    setMouseCursor (juce::MouseCursor::NormalCursor);
    setTitle ("LFO waveform preview");
    setTooltip ("LFO preview. Drag left/right to adjust rate, up/down to adjust depth.");
    // The timer runs for the strip's life and each tick looks whether the strip shows: a page
    // being hidden or shown tells only the page, not the components on it.
    startTimerHz (ticksPerSecond);
}

LfoPreviewStrip::~LfoPreviewStrip()
{
    stopTimer();
    rateDrag.end();
    depthDrag.end();
}

float LfoPreviewStrip::sampleAndHoldValue (double p)
{
    auto n = (std::uint32_t) (std::int32_t) std::floor (p);
    n ^= n >> 16;
    n *= 0x7feb352du;
    n ^= n >> 15;
    n *= 0x846ca68bu;
    n ^= n >> 16;
    return (float) (n & 0xffffu) / 32767.5f - 1.0f;
}

float LfoPreviewStrip::shapeValue (int s, double p)
{
    const auto q = (float) (p - std::floor (p));
    const auto lfoShape = static_cast<dsp::LfoShape> (juce::jlimit (0, 3, s));
    return dsp::lfoShapeValue (lfoShape, q, lfoShape == dsp::LfoShape::sampleAndHold ? sampleAndHoldValue (p) : 0.0f);
}

double LfoPreviewStrip::cyclesPerTick() const
{
    double hz = realValue (rate, 1.0f);
    if (sync != nullptr && juce::roundToInt (realValue (sync, 0.0f)) == 1)
    {
        // The tempo the LFO follows: the host's while it reports one, else the sync tempo parameter.
        const double host = processor != nullptr ? processor->hostTempoBpm.load (std::memory_order_relaxed) : 0.0;
        const auto bpm = (float) (host > 0.0 ? host : realValue (syncBpm, 120.0f));
        const float beats = rate != nullptr ? dsp::lfoSyncDivisions[(size_t) dsp::Lfo::divisionIndexForKnob (rate->getValue())].beats : 0.5f;
        hz = dsp::Lfo::syncedCyclesPerSecond (bpm, beats);
    }
    return hz / ticksPerSecond;
}

void LfoPreviewStrip::tick()
{
    if (! isShowing())
        return;
    phase += cyclesPerTick();
    if (phase > 16.0)
        phase -= 16.0;
    repaint();
}

void LfoPreviewStrip::paintWell (juce::Graphics& g)
{
    // The well's gradients and texture cost more than the curve, and the strip repaints 30 times a
    // second: they are drawn once per size, scale and theme colours into an image at device pixels.
    using tessik::theme::ColourRole;
    const auto& theme = tessik::theme::activeTheme();
    const auto style = theme.surface (tessik::theme::SurfaceRole::displayWell);
    const float scale = juce::jmax (0.01f, g.getInternalContext().getPhysicalPixelScaleFactor());
    const WellKey key { getWidth(), getHeight(), scale, theme.colour (style.fill).getARGB(),
                        theme.colour (ColourRole::borderSubtle).getARGB(), theme.colour (ColourRole::surfaceOverlay).getARGB() };
    if (! (key == wellKey) || wellImage.isNull())
    {
        wellKey = key;
        wellImage = {};
        const int pw = (int) std::ceil ((float) getWidth() * scale), ph = (int) std::ceil ((float) getHeight() * scale);
        if (pw <= 0 || ph <= 0)
            return;
        wellImage = juce::Image (juce::Image::ARGB, pw, ph, true, juce::SoftwareImageType());
        juce::Graphics ig (wellImage);
        ig.addTransform (juce::AffineTransform::scale (scale));
        tessik::theme::paintDisplayWell (ig, *this, getLocalBounds().toFloat(), tessik::theme::SurfaceRole::displayWell, -1.0f, 0.0f);
    }
    if (wellImage.isValid())
        g.drawImageTransformed (wellImage, juce::AffineTransform::scale (1.0f / scale));
}

void LfoPreviewStrip::paint (juce::Graphics& g)
{
    paintWell (g);
    const float x0 = 8.0f, y0 = 8.0f;
    const float w = (float) juce::jmax (getWidth() - 16, 0), h = (float) juce::jmax (getHeight() - 16, 0);
    if (w <= 0.0f)
        return;
    const float mid = y0 + h / 2.0f, amplitude = h * 0.4f;

    const int s = shape != nullptr ? juce::roundToInt (realValue (shape, 0.0f)) : 0;
    const float d = depth != nullptr ? depth->getValue() : 0.5f;
    const bool faint = d < 0.02f;

    g.setColour (token (Token::borderHair).withMultipliedAlpha (0.18f));
    g.fillRect (x0, mid, w, 1.0f);

    juce::Path path;
    for (int i = 0; i < numPoints; ++i)
    {
        const float t = (float) i / (numPoints - 1);
        const float v = shapeValue (s, phase + 2.0 * t);
        const juce::Point<float> point (x0 + w * t, mid - (faint ? 0.22f : d) * v * amplitude);
        if (i == 0)
            path.startNewSubPath (point);
        else
            path.lineTo (point);
    }
    if (faint)
        g.setColour (token (Token::textSecondary).withMultipliedAlpha (0.34f));
    else
        g.setColour (token (Token::sourceLfo));
    g.strokePath (path, juce::PathStrokeType (faint ? 1.0f : 1.5f));
}

void LfoPreviewStrip::mouseDown (const juce::MouseEvent& e)
{
    rateDrag.begin (e.getPosition());
    depthDrag.begin (e.getPosition());
}

void LfoPreviewStrip::mouseDrag (const juce::MouseEvent& e)
{
    rateDrag.drag (e.getPosition());
    depthDrag.drag (e.getPosition());
}

void LfoPreviewStrip::mouseUp (const juce::MouseEvent&)
{
    rateDrag.end();
    depthDrag.end();
}
} // namespace quarlow::ui::widgets
