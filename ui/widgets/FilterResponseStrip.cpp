/*
 * Draws a filter's level over a logarithmic frequency axis from the current parameter values.
 * Parameter notifications, a repeating timer and paint all go through update(), which compares
 * normalised values with a cache and rebuilds two stored paths when an input that shapes them has
 * moved. The paths are in plot coordinates, so resized() empties them and the next update() fills
 * them again. Grid, labels and curves share the same two mapping functions, which keeps them
 * aligned.
 */
#include "FilterResponseStrip.h"
#include "parameters/ParameterTable.h"
#include "OnScreen.h"

#include "dsp/filter/FilterModel.h"
#include "dsp/filter/VoiceFilterResponse.h"
#include "tessik/theme/SurfacePainters.h"
#include "ui/themes/ThemeTokens.h"
#include "ui/TypeScale.h"

#include <cmath>
#include <limits>

namespace quarlow::ui::widgets
{
namespace
{
// The order must match the Input enum, because parameters and cached are filled by position here
// and read by enum name elsewhere. Swapping two entries would feed one parameter's value into
// another's place in the response.
const char* const inputIds[] = { params::filterCutoff.id, params::filterReso.id,   params::filterEnvAmount.id, params::filterModel.id,   params::phaseMix.id,
                                 params::phaseNotch.id,   params::filterAttack.id, params::filterDecay.id,     params::filterSustain.id, params::filterRelease.id };

// The axis runs from about 1.301 to 4.301 in log10 units, so it spans three decades and each takes
// a third of the width.
const double logLow = std::log10 (20.0);
const double logHigh = std::log10 (20000.0);

juce::Colour alpha (Token t, float a) { return token (t).withMultipliedAlpha (a); }
} // namespace

FilterResponseStrip::FilterResponseStrip (juce::AudioProcessorValueTreeState& t) : tree (t)
{
    setTitle ("Filter response preview");
    juce::StringArray ids;
    for (int i = 0; i < numInputs; ++i)
    {
        // An ID the tree does not know gives a null pointer, which update() reads as 0 and
        // realValue() replaces with its fallback.
        parameters[(size_t) i] = tree.getParameter (inputIds[i]);
        ids.add (inputIds[i]);
    }
    // Normalised values lie in 0..1, so -1 makes the first update() see every input as moved.
    cached.fill (-1.0f);
    listener = tessik::widgets::AsyncParamListener::forComponent (tree, ids, *this, [] (FilterResponseStrip& s)
                                                                  {
                                                                      if (s.isShowing())
                                                                          s.refreshIfChanged();
                                                                  });
    setOpaque (false);
    setBufferedToImage (false);
    setSize (580, 96);
    // Integer division gives an interval of 66. The timer also covers changes that arrived while
    // the strip was not showing, which the listener above skips.
    startTimer (1000 / 15);
}

// Ticks end before the paths and the cache that timerCallback() uses are destroyed.
FilterResponseStrip::~FilterResponseStrip() { stopTimer(); }

// The second path is built whether or not it is shown, so switching it needs a repaint but no
// rebuild.
void FilterResponseStrip::setShowEnvelopeCurve (bool show)
{
    if (show == showEnvelopeCurve)
        return;
    showEnvelopeCurve = show;
    repaint();
}

juce::Rectangle<int> FilterResponseStrip::plotArea (juce::Rectangle<int> bounds)
{
    auto area = juce::Rectangle<int> (bounds.getX() + 8, bounds.getY() + 8, juce::jmax (0, bounds.getWidth() - 16),
                                      juce::jmax (0, bounds.getHeight() - 16));
    // At the default 580 by 96 the inset leaves 564 by 80, and the label band then cuts the height
    // to 64. A short strip keeps its whole height for the curve.
    if (area.getHeight() > 48)
        area.removeFromBottom (16);
    return area;
}

float FilterResponseStrip::xForFrequency (juce::Rectangle<int> p, double hz)
{
    // Limiting first keeps the logarithm defined for zero or negative input and the result inside
    // the plot. For example, 200 Hz is one decade above 20 Hz and lands a third of the way across.
    const double f = juce::jlimit (20.0, 20000.0, hz);
    return (float) (p.getX() + p.getWidth() * (std::log10 (f) - logLow) / (logHigh - logLow));
}

float FilterResponseStrip::yForLevel (juce::Rectangle<int> p, double db)
{
    // The scale runs from -36 dB at the bottom to +12 dB at the top, and levels beyond either end
    // stick to that edge. 0 dB gives 36 / 48 = 0.75, three quarters of the way up.
    return (float) (p.getY() + p.getHeight() - p.getHeight() * juce::jlimit (0.0, 1.0, (db + 36.0) / 48.0));
}

juce::Path FilterResponseStrip::buildResponsePath (juce::Rectangle<int> p, float cutoffHz, float resonance, int model, float mix,
                                                   float notch, double rate)
{
    juce::Path path;
    if (p.getWidth() <= 0 || p.getHeight() <= 0)
        return path;

    const dsp::VoiceFilterResponse response (static_cast<dsp::FilterModel> (juce::jlimit (0, 3, model)), cutoffHz, resonance, mix, notch, rate);
    for (int i = 0; i < numPoints; ++i)
    {
        // Points are spaced evenly in log frequency, so they are also evenly spaced in x. Dividing
        // by numPoints - 1 puts the first at 20 Hz and the last at 20 kHz.
        const double hz = std::pow (10.0, logLow + (double) i / (numPoints - 1) * (logHigh - logLow));
        const juce::Point<float> point (xForFrequency (p, hz), yForLevel (p, response.levelDb (hz)));
        if (i == 0)
            path.startNewSubPath (point);
        else
            path.lineTo (point);
    }
    return path;
}

float FilterResponseStrip::realValue (Input input, float fallback) const
{
    auto* parameter = parameters[(size_t) input];
    return parameter != nullptr ? parameter->convertFrom0to1 (parameter->getValue()) : fallback;
}

double FilterResponseStrip::filterRate() const
{
    // The voice filter runs oversampled, at twice the processor's rate.
    const double rate = tree.processor.getSampleRate();
    // Before the processor has a sample rate it reports 0, and the result is then 88200.
    return 2.0 * (rate > 0.0 ? rate : 44100.0);
}

bool FilterResponseStrip::update()
{
    std::array<float, numInputs> now {};
    for (int i = 0; i < numInputs; ++i)
        now[(size_t) i] = parameters[(size_t) i] != nullptr ? parameters[(size_t) i]->getValue() : 0.0f;

    // Compares a run of enum entries, both ends included, so the order of Input decides which
    // parameters a range covers.
    const auto moved = [&] (int first, int last)
    {
        for (int i = first; i <= last; ++i)
            if (std::abs (now[(size_t) i] - cached[(size_t) i]) >= 0.00001f)
                return true;
        return false;
    };
    // The range cutoff to phaseNotch covers the six inputs that shape the curves. Empty paths
    // force a rebuild after a resize even when no value moved.
    const bool rebuild = moved (cutoff, phaseNotch) || mainCurve.isEmpty() || envelopeCurve.isEmpty();
    // The four entries from attack to release make the result true but leave the paths as they
    // are.
    const bool changed = rebuild || moved (attack, release);
    if (! changed)
        return false;

    // The cache is replaced only after a change was found. Steps under the threshold therefore add
    // up against the last accepted values instead of being lost one by one.
    cached = now;
    if (rebuild && plot.getWidth() > 0 && plot.getHeight() > 0)
    {
        const float hz = realValue (cutoff, 0.0f);
        const float res = realValue (reso, 0.0f);
        const float env = realValue (envAmount, 0.0f);
        const int m = juce::roundToInt (realValue (model, 0.0f));
        const float mix = realValue (phaseMix, 0.0f);
        const float notch = realValue (phaseNotch, 0.0f);
        const double rate = filterRate();
        mainCurve = buildResponsePath (plot, hz, res, m, mix, notch, rate);
        // The amount counts in semitones: 12 doubles a 1000 Hz cutoff to 2000 Hz, and -12 halves
        // it to 500 Hz. The limit keeps the shifted cutoff on the axis.
        const float shifted = juce::jlimit (20.0f, 20000.0f, hz * std::exp2 (env / 12.0f));
        envelopeCurve = buildResponsePath (plot, shifted, res, m, mix, notch, rate);
    }
    return true;
}

void FilterResponseStrip::refreshIfChanged()
{
    if (update())
        repaint();
}

void FilterResponseStrip::timerCallback()
{
    // Hidden (on another page, or the page hidden), the strip neither reads nor repaints.
    if (isOnScreen (*this))
        refreshIfChanged();
}

void FilterResponseStrip::resized()
{
    plot = plotArea (getLocalBounds());
    mainCurve.clear();
    envelopeCurve.clear();
}

void FilterResponseStrip::mouseUp (const juce::MouseEvent&)
{
    setMouseCursor (juce::MouseCursor::NormalCursor);
    repaint();
}

void FilterResponseStrip::paint (juce::Graphics& g)
{
    // Curves come up to date before they are drawn, so no frame shows stale ones.
    update();

    tessik::theme::paintKeptDisplayWell (g, *this, getLocalBounds().toFloat(), tessik::theme::SurfaceRole::displayWell, -1.0f, 0.0f);
    if (plot.getWidth() <= 0 || plot.getHeight() <= 0)
        return;

    {
        // The clip applies to the grid alone. The frequency labels are drawn below the plot and
        // would be cut off if it stayed in force.
        juce::Graphics::ScopedSaveState state (g);
        g.reduceClipRegion (plot);
        g.setColour (alpha (Token::borderHair, 0.14f));
        for (const double db : { -24.0, -12.0, 0.0, 12.0 })
            g.fillRect ((float) plot.getX(), yForLevel (plot, db), (float) plot.getWidth(), 1.0f);
        for (int d = 1; d <= 4; ++d)
            for (int i = 1; i <= 9; ++i)
            {
                const double hz = i * std::pow (10.0, d);
                // The loops yield 10, 20 .. 90, 100, 200 and so on, so 10 Hz and everything from
                // 30 kHz up is dropped here.
                if (hz < 20.0 || hz > 20000.0)
                    continue;
                const bool strong = i == 1 || hz == 20.0 || hz == 20000.0;
                g.setColour (alpha (Token::borderHair, strong ? 0.28f : (i == 2 || i == 5) ? 0.18f : 0.1f));
                g.fillRect ((float) juce::roundToInt (xForFrequency (plot, hz)), (float) plot.getY(), 1.0f, (float) plot.getHeight());
            }
    }

    const auto tertiary = token (Token::textTertiary);
    struct FrequencyLabel { double hz; const char* text; };
    // On a narrow plot a middle label that would run into its neighbour (or the 20k at the end) is left out.
    const auto inkOf = [] (const char* text) { return (int) std::ceil (type::font (type::style::detail).getStringWidthFloat (text)); };
    const int endInk = inkOf ("20k");
    const int endLeft = juce::roundToInt (xForFrequency (plot, 20000.0)) - endInk;
    // The lowest int means nothing is drawn yet, and adding the 4 px gap to it cannot overflow.
    int drawnRight = std::numeric_limits<int>::min();
    for (const auto& label : { FrequencyLabel { 20.0, "20" }, { 100.0, "100" }, { 1000.0, "1k" }, { 10000.0, "10k" }, { 20000.0, "20k" } })
    {
        const int x = juce::roundToInt (xForFrequency (plot, label.hz));
        auto box = juce::Rectangle<int> (0, plot.getBottom(), 32, 12);
        auto justification = juce::Justification::centred;
        const int ink = inkOf (label.text);
        int inkLeft = x - ink / 2;
        if (label.hz == 20.0)
            box.setX (x), justification = juce::Justification::centredLeft, inkLeft = x;
        else if (label.hz == 20000.0)
            box.setX (x - 32), justification = juce::Justification::centredRight, inkLeft = endLeft;
        else
            box.setX (x - 16);
        const bool middle = label.hz != 20.0 && label.hz != 20000.0;
        // The end labels are exempt, so both are drawn at any width. A skipped label leaves
        // drawnRight alone, so the next one is tested against the last label really drawn.
        if (middle && (inkLeft < drawnRight + 4 || inkLeft + ink > endLeft - 4))
            continue;
        type::drawText (g, type::style::detail, label.text, box, tertiary, justification);
        drawnRight = inkLeft + ink;
    }
    struct LevelLabel { double db; const char* text; };
    for (const auto& label : { LevelLabel { 12.0, "+12" }, { 0.0, "0" }, { -24.0, "-24" } })
    {
        const int y = juce::roundToInt (yForLevel (plot, label.db));
        type::drawText (g, type::style::captionCompact, label.text, { plot.getRight() - 28, y - 6, 28, 12 }, tertiary, juce::Justification::centredRight);
    }

    // Near a zero amount the second curve would lie on the main one, so it is left out. It is
    // stroked first so that the main curve stays on top.
    if (showEnvelopeCurve && parameters[envAmount] != nullptr && std::abs (realValue (envAmount, 0.0f)) > 0.01f)
    {
        g.setColour (alpha (Token::accentModRing, 0.45f));
        g.strokePath (envelopeCurve, juce::PathStrokeType (1.0f));
    }
    g.setColour (token (Token::sourceFilterEnv));
    g.strokePath (mainCurve, juce::PathStrokeType (1.5f));

    const auto badgeFont = type::font (type::style::captionCompact);
    const juce::String badgeText ("PREVIEW");
    // The 8 px extra is the 4 px that reduced() takes from each side below, which leaves the text
    // its full measured width.
    const int badgeWidth = (int) std::ceil (badgeFont.getStringWidthFloat (badgeText)) + 8;
    const auto badge = juce::Rectangle<int> (plot.getX() + 4, plot.getY() + 4, badgeWidth, (int) std::ceil (badgeFont.getHeight()) + 4);
    g.setColour (alpha (Token::bgGround, 0.54f));
    g.fillRoundedRectangle (badge.toFloat(), 2.0f);
    type::drawText (g, type::style::captionCompact, badgeText, badge.reduced (4, 0), tertiary, juce::Justification::centredLeft);
}
} // namespace quarlow::ui::widgets
