/*
 * Animates and edits LFO 1's waveform. On each timer tick a visible strip advances its phase,
 * builds the curve from the current parameters and compares it with the one last painted; only a
 * difference causes a repaint. paint() builds the curve afresh and stores it in drawn, which
 * closes the loop. Mouse drags go to two parameter drags, and the next tick picks up the new
 * values.
 */
#include "LfoPreviewStrip.h"
#include "parameters/ParameterTable.h"
#include "OnScreen.h"

#include "dsp/modulation/Lfo.h"
#include "dsp/modulation/LfoShapeValue.h"
#include "dsp/modulation/LfoSyncDivisions.h"
#include "processor/QuarlowAudioProcessor.h"
#include "tessik/theme/SurfacePainters.h"
#include "ui/themes/ThemeTokens.h"

#include <cmath>
#include <cstdint>

namespace quarlow::ui::widgets
{
namespace
{
// Gives the value in the parameter's own units, such as hertz, where getValue() alone gives 0 to
// 1.
float realValue (juce::RangedAudioParameter* p, float fallback)
{
    return p != nullptr ? p->convertFrom0to1 (p->getValue()) : fallback;
}
} // namespace

// The processor stays null when the tree belongs to another processor type; the tempo then comes
// from the sync tempo parameter.
LfoPreviewStrip::LfoPreviewStrip (juce::AudioProcessorValueTreeState& t)
    : tree (t), processor (dynamic_cast<QuarlowAudioProcessor*> (&t.processor))
{
    rate = tree.getParameter (params::lfo1Rate.id);
    depth = tree.getParameter (params::lfo1Depth.id);
    shape = tree.getParameter (params::lfo1Shape.id);
    sync = tree.getParameter (params::lfo1Sync.id);
    syncBpm = tree.getParameter (params::lfoSyncBpm.id);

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
    // No tick may run during teardown, and a drag still open when the strip goes away is ended
    // here because no mouseUp will follow.
    stopTimer();
    rateDrag.end();
    depthDrag.end();
}

// Hashes the cycle number, so a cycle keeps its value from frame to frame while it scrolls. The
// low 16 bits map 0 to -1 and 65535 to 1; cycle 0 hashes to 0 and so sits at -1. The signed step
// in the cast lets negative cycles wrap to unsigned.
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

// Only the fraction of p goes into the shape, while sample-and-hold also needs the whole cycle: p
// = 2.25 gives q = 0.25 and the held value of cycle 2. Shape numbers outside 0 to 3 are clamped.
float LfoPreviewStrip::shapeValue (int s, double p)
{
    const auto q = (float) (p - std::floor (p));
    const auto lfoShape = static_cast<dsp::LfoShape> (juce::jlimit (0, 3, s));
    return dsp::lfoShapeValue (lfoShape, q, lfoShape == dsp::LfoShape::sampleAndHold ? sampleAndHoldValue (p) : 0.0f);
}

// A free rate of 3 Hz gives 3 / 30 = 0.1 cycles per tick. While synced, the knob position picks
// the division and the hertz value is replaced.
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

// With the default height of 96, h is 80, the middle lies at 48 and the amplitude is 32, so full
// depth spans 16 to 80. Depth is the 0 to 1 knob position. Below 0.02 a fixed height of 0.22 keeps
// the shape readable in place of a flat line.
LfoPreviewStrip::Curve LfoPreviewStrip::currentCurve() const
{
    Curve curve;
    curve.width = getWidth();
    curve.height = getHeight();
    curve.phase = (float) phase;
    curve.shape = shape != nullptr ? juce::roundToInt (realValue (shape, 0.0f)) : 0;
    curve.depth = depth != nullptr ? depth->getValue() : 0.5f;
    const float x0 = 8.0f, y0 = 8.0f;
    const float w = (float) juce::jmax (getWidth() - 16, 0), h = (float) juce::jmax (getHeight() - 16, 0);
    if (w <= 0.0f)
        return curve;
    const float mid = y0 + h / 2.0f, amplitude = h * 0.4f;
    const bool faint = curve.depth < 0.02f;
    const float scaleY = (faint ? 0.22f : curve.depth) * amplitude;

    // Each point takes three numbers in the path, its marker, x and y.
    curve.path.preallocateSpace (3 * numPoints + 3);
    for (int i = 0; i < numPoints; ++i)
    {
        const float t = (float) i / (numPoints - 1);
        const float v = shapeValue (curve.shape, phase + 2.0 * t);
        // Screen y grows downwards, so positive values are subtracted to rise above the middle.
        const juce::Point<float> point (x0 + w * t, mid - scaleY * v);
        if (i == 0)
            curve.path.startNewSubPath (point);
        else
            curve.path.lineTo (point);
    }
    // The stroke's half width and a pixel of edge smoothing on every side, at any scale.
    curve.bounds = curve.path.getBounds().expanded (faint ? 2.0f : 2.5f);
    return curve;
}

void LfoPreviewStrip::tick()
{
    // A hidden strip keeps its phase and resumes from there.
    if (! isOnScreen (*this))
        return;
    phase += cyclesPerTick();
    if (phase > 16.0)
        phase -= 16.0;
    // Only the band the curve sweeps changes: the well, and the card behind the strip, stay put.
    const auto next = currentCurve();
    if (next.sameDrawing (drawn))
        return;
    // Before the first recorded curve, or after a change of size, the whole strip is redrawn.
    // Otherwise the old and new bands are joined, so the old curve is erased along with drawing
    // the new one.
    const auto area = (drawn.bounds.isEmpty() || drawn.width != next.width || drawn.height != next.height)
                          ? getLocalBounds()
                          : drawn.bounds.getUnion (next.bounds).getSmallestIntegerContainer().getIntersection (getLocalBounds());
    repaint (area);
}

// Repaints by itself because sameDrawing() does not compare the alpha, so tick() would miss the
// change.
void LfoPreviewStrip::setContentAlpha (float alpha)
{
    if (alpha == contentAlpha)
        return;
    contentAlpha = alpha;
    repaint();
}

void LfoPreviewStrip::paint (juce::Graphics& g)
{
    tessik::theme::paintDisplayWell (g, *this, getLocalBounds().toFloat(), tessik::theme::SurfaceRole::displayWell, -1.0f, 0.0f, well,
                                     contentAlpha);
    const float x0 = 8.0f, y0 = 8.0f;
    const float w = (float) juce::jmax (getWidth() - 16, 0), h = (float) juce::jmax (getHeight() - 16, 0);
    if (w <= 0.0f)
        return;
    const float mid = y0 + h / 2.0f;

    g.setColour (token (Token::borderHair).withMultipliedAlpha (0.18f * contentAlpha));
    g.fillRect (x0, mid, w, 1.0f);

    // What is drawn is what the next tick compares with; a paint that covers only part of the
    // strip leaves the older curve on screen beside it, so both count as drawn.
    auto curve = currentCurve();
    const bool whole = g.getClipBounds().contains (getLocalBounds());
    const auto onScreen = whole || drawn.bounds.isEmpty() ? curve.bounds : drawn.bounds.getUnion (curve.bounds);
    const bool faint = curve.depth < 0.02f;
    if (faint)
        g.setColour (token (Token::textSecondary).withMultipliedAlpha (0.34f * contentAlpha));
    else
        g.setColour (token (Token::sourceLfo).withMultipliedAlpha (contentAlpha));
    g.strokePath (curve.path, juce::PathStrokeType (faint ? 1.0f : 1.5f));
    // The joined bounds were worked out before this move and replace the curve's own, so the next
    // tick also clears what an older curve left on screen.
    drawn = std::move (curve);
    drawn.bounds = onScreen;
}

// Both drags start on every press and each follows its own axis, so a diagonal movement edits rate
// and depth together.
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
