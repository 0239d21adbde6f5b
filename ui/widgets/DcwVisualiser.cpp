/*
 * Plots one cycle of an oscillator's wave twice, undistorted and at its current depth, and lets a
 * vertical drag change that depth. A timer polls the parameters, refreshCurves recomputes the two
 * sample buffers when something moved enough, and paint only strokes what the buffers hold. The
 * oscillator shown can differ from the one edited: showOscillator redirects the polling, while the
 * drag stays with the card's own parameter.
 */
#include "ui/widgets/DcwVisualiser.h"
#include "parameters/OscillatorRows.h"
#include "OnScreen.h"

#include "dsp/oscillators/PdWave.h"
#include "tessik/theme/SurfacePainters.h"
#include "ui/themes/ThemeTokens.h"
#include "ui/widgets/CurvePath.h"

namespace quarlow::ui::widgets
{
namespace
{
// Plot range of about ±1.18, so a sample of 1 reaches 85% of the way from the centre line to the
// edge.
constexpr float plotLimit = 1.0f / 0.85f;
}

DcwVisualiser::DcwVisualiser (juce::AudioProcessorValueTreeState& tree, int n)
    : apvts (tree), oscIndex (n), shownOscillator (n),
      waveParameter (dynamic_cast<juce::AudioParameterChoice*> (tree.getParameter (params::oscillatorRows (n).wave.id))),
      depthValue (tree.getRawParameterValue (params::oscillatorRows (n).dcwDepth.id))
{
    // Bound to oscIndex once and left alone by showOscillator.
    drag.parameter = apvts.getParameter (params::oscillatorRows (oscIndex).dcwDepth.id);
    drag.setPixelsPerUnit (150.0);
    setOpaque (false);
    setSize (104, 104);
    setMouseCursor (juce::MouseCursor::UpDownResizeCursor);
    setTitle ("OSC " + juce::String (oscIndex) + " phase distortion preview");
    setTooltip ("Phase distortion waveform preview. Drag up/down to adjust depth.");
    // Fills the curves now, so the first paint need not wait for a tick.
    refreshCurves();
    startTimerHz (30);
}

DcwVisualiser::~DcwVisualiser()
{
    stopTimer();
    // A drag still open when the card goes must not leave the host inside a gesture.
    drag.end();
}

void DcwVisualiser::showOscillator (int n)
{
    if (n == shownOscillator)
        return;
    shownOscillator = n;
    // The cast gives null if the parameter is missing or is no choice; refreshCurves then leaves
    // the curves as they are.
    waveParameter = dynamic_cast<juce::AudioParameterChoice*> (apvts.getParameter (params::oscillatorRows (n).wave.id));
    depthValue = apvts.getRawParameterValue (params::oscillatorRows (n).dcwDepth.id);
    lastWave = -1; // recomputed from the other oscillator's values, whatever they are
    refreshCurves();
}

bool DcwVisualiser::refreshCurves()
{
    if (waveParameter == nullptr || depthValue == nullptr)
        return false;

    const auto wave = juce::roundToInt (waveParameter->getIndex());
    const auto depth = depthValue->load();
    // Depth is compared with the last one drawn, not the last one polled, so slow moves add up:
    // two steps of 0.003 pass the threshold on the second.
    if (wave == lastWave && std::abs (depth - lastDepth) < 0.005f)
        return false;

    lastWave = wave;
    lastDepth = depth;
    const auto w = juce::jlimit (0, 9, wave);
    for (int i = 0; i < curvePoints; ++i)
    {
        // Runs from 0 to 127/128, as phase 1 would repeat the start of the cycle.
        const auto phase = (float) i / (float) curvePoints;
        neutral[(size_t) i] = dsp::evaluatePdWave (w, phase, 0.0f, dsp::kPdResonanceRatio);
        shaped[(size_t) i] = dsp::evaluatePdWave (w, phase, depth, dsp::kPdResonanceRatio);
    }
    repaint();
    return true;
}

void DcwVisualiser::timerCallback()
{
    // Changes missed while hidden are picked up by the first tick back on screen, since the last
    // drawn values are kept.
    if (isOnScreen (*this))
        refreshCurves();
}

void DcwVisualiser::paint (juce::Graphics& g)
{
    const auto bounds = getLocalBounds().toFloat();
    tessik::theme::paintKeptDisplayWell (g, *this, bounds, tessik::theme::SurfaceRole::displayWell, -1.0f, 0.0f);

    const juce::Rectangle<float> plot (bounds.getX() + 4.0f, bounds.getY() + 4.0f, juce::jmax (bounds.getWidth() - 8.0f, 0.0f),
                                       juce::jmax (bounds.getHeight() - 8.0f, 0.0f));
    if (plot.getWidth() < 4.0f || plot.getHeight() < 4.0f)
        return;

    g.setColour (token (Token::borderHair));
    g.fillRect (plot.getX(), plot.getCentreY() - 0.5f, plot.getWidth(), 1.0f);

    // The undistorted wave goes first, so the thicker shaped one lies over it.
    g.setColour (token (Token::textTertiary).withAlpha (0.72f));
    g.strokePath (buildCurvePath (plot, neutral.data(), curvePoints, -plotLimit, plotLimit), juce::PathStrokeType (1.0f));
    g.setColour (token (Token::sourceDcwA));
    g.strokePath (buildCurvePath (plot, shaped.data(), curvePoints, -plotLimit, plotLimit), juce::PathStrokeType (2.2f));
}

void DcwVisualiser::mouseDown (const juce::MouseEvent& event)
{
    // Disabled (oscillator B while it is a clone) the view edits no depth.
    if (! isEnabled())
        return;
    drag.begin (event.getPosition());
}

void DcwVisualiser::mouseDrag (const juce::MouseEvent& event)
{
    drag.drag (event.getPosition());
}

void DcwVisualiser::mouseUp (const juce::MouseEvent&)
{
    drag.end();
}
} // namespace quarlow::ui::widgets
