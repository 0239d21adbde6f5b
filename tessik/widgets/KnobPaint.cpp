/*
 * Paints a knob in layers from back to front: state rings, shaded body, track and value arc,
 * modulation marks, pointer dot, then the caption and value rows. The room available sets one
 * diameter, and the ring, body and arc sizes are scaled from it. The value becomes a proportion
 * and an angle once, and the value arc, pointer and paintModulation share them, so these parts
 * stay aligned. What is drawn follows the knob's state flags, and the pulsing parts follow
 * pulsePhase. Painting also leaves the value text's area in valueTextBounds.
 */
#include "ValueText.h"
#include "Knob.h"
#include "tessik/theme/ComponentPixelCaches.h"
#include "tessik/theme/Theme.h"
#include "tessik/theme/WellTexture.h"
#include "tessik/type/TypeScale.h"

namespace tessik::widgets
{
namespace
{
using tessik::theme::ColourRole;
namespace kg = knob_geometry;

juce::Rectangle<float> squareAt (juce::Point<float> centre, float side)
{
    return { centre.x - side / 2.0f, centre.y - side / 2.0f, side, side };
}

// Draws the part of a circle between two angles with square-cut ends, so that it stops exactly at
// its angle. Angles are in radians, clockwise from the top. An empty or reversed range draws
// nothing, so callers must put the smaller angle first; the negated test also turns away NaN.
void strokeArc (juce::Graphics& g, juce::Point<float> centre, float radius, float from, float to, float width)
{
    if (! (to > from) || radius <= 0.0f || width <= 0.0f)
        return;
    juce::Path arc;
    arc.addCentredArc (centre.x, centre.y, radius, radius, 0.0f, from, to, true);
    g.strokePath (arc, juce::PathStrokeType (width, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
}

// 0.5 + 0.5 sin (2π phase): the breathing of every pulse.
float wave (float phase)
{
    return 0.5f + 0.5f * std::sin (juce::MathConstants<float>::twoPi * phase);
}

} // namespace

void Knob::paint (juce::Graphics& g)
{
    const auto& theme = tessik::theme::activeTheme();
    const auto bounds = getLocalBounds().toFloat();
    const float x = bounds.getX(), y = bounds.getY(), w = bounds.getWidth(), h = bounds.getHeight();
    // The dial never grows beyond its nominal diameter, and shrinks when either side is smaller.
    const float d = juce::jmin (h, w, geometryFor (size).nominalDiameter);
    const auto geo = scaledGeometry (size, d);
    const float R = geo.ringDiameter, B = geo.bodyDiameter, A = geo.arcDiameter, S = geo.ringStroke;
    // The dial is centred across the width but sits at the top, since d is never more than h: with
    // w 104 and d 60 its centre is 52 from the left and 30 from the top. The text rows below rely
    // on this.
    const juce::Point<float> centre (x + (w - d) / 2.0f + d / 2.0f, y + (juce::jmin (h, d) - d) / 2.0f + d / 2.0f);
    const auto ring = squareAt (centre, R);
    const auto body = squareAt (centre, B);
    // Runs from 0.1 to 1, so a pulsing ring never vanishes: phase 0 gives 0.55, phase 0.25 gives 1
    // and phase 0.75 gives 0.1.
    const float pulse = 0.1f + 0.9f * wave (pulsePhase);
    const bool enabled = isEnabled();

    // A disabled knob is drawn whole and then faded as one picture, so overlapping parts do not
    // show through each other. The layer is closed at the end of this method; a return in between
    // would leave it open.
    if (! enabled)
        g.beginTransparencyLayer (0.35f);

    // The timer ends the flash; painted after its end and before that tick, it shows no more.
    const bool flashShowing = flashing && juce::Time::getMillisecondCounter() <= flashEnd;

    const auto modColour = modulationColour();
    // A fully transparent highlight colour means that none is set, and the modulation colour is
    // used.
    const auto highlight = sourceHighlightColour.getAlpha() == 0 ? modColour : sourceHighlightColour;

    // The rings give way to each other: a drop hover hides both the source highlight and the
    // flash, and a flash hides the source highlight.
    if (sourceHighlightOn && ! dropHover && ! flashShowing)
    {
        g.setColour (highlight.withAlpha (0.34f));
        // The half-pixel inset keeps a line one pixel wide inside the ring's square.
        g.drawEllipse (ring.getX() + 0.5f, ring.getY() + 0.5f, juce::jmax (R - 1.0f, 0.0f), juce::jmax (R - 1.0f, 0.0f),
                       juce::jmax (0.24f * S, 1.0f));
    }

    if (dropHover)
    {
        const float t = juce::jmax (0.48f * S, 1.8f);
        g.setColour (highlight.withAlpha (0.88f));
        g.drawEllipse (ring, t);
        g.setColour (highlight.withAlpha (0.96f));
        // The dot hangs just inside the top of the ring: with t at 1.8 its centre is 2.8 below the
        // ring's top edge, so it covers 0.3 to 5.3.
        g.fillEllipse (squareAt ({ ring.getCentreX(), ring.getY() + t + 1.0f }, 5.0f));
    }

    if ((modulated || flashShowing) && ! dropHover)
    {
        // A flash pulses in the knob's own modulation colour; the standing ring of a modulated
        // knob is steady and faint, in the theme's colour.
        g.setColour (flashShowing ? modColour.withAlpha (pulse) : theme.colour (ColourRole::indicatorModulation).withAlpha (0.34f));
        g.drawEllipse (ring, 0.58f * S);
    }

    // Armed for MIDI learn: a ring that is always drawn pulses, so the knob shows it at any value
    // (the value arc, which pulses too, is empty at the minimum).
    if (midiLearnActive)
    {
        g.setColour (theme.colour (ColourRole::accentPrimary).withMultipliedAlpha (0.35f + 0.65f * wave (pulsePhase)));
        g.drawEllipse (ring, juce::jmax (0.58f * S, 1.5f));
    }

    // A depth drag counts as lifted even when the pointer is not over the knob.
    const bool lifted = isMouseOverOrDragging() || depthDragging;
    auto fill = theme.colour (ColourRole::surfaceOverlay);
    if (lifted)
        fill = fill.brighter (0.06f);
    // These changes build on each other: a hovered and pressed body is brightened, then darkened,
    // and the routing tint is mixed into the result.
    if (isMouseButtonDown (true))
        fill = fill.darker (0.1f);
    if (routingMode && routingColour.getAlpha() != 0)
        fill = fill.interpolatedWith (routingColour.withAlpha (0.55f), 0.55f);
    // The shaded body changes only with its fill, size, scale and place under the light: kept as pixels.
    const auto border = theme.colour (ColourRole::borderSubtle).withAlpha (lifted ? 0.85f : 0.62f);
    const auto shading = tessik::theme::wellShadingFor (*this, body, fill, true, 0.45f);
    // The key must hold every input that the drawing below uses. If something new is drawn there
    // but not added here, old pixels would be shown after it changes.
    tessik::theme::PixelCache::Key bodyKey;
    bodyKey.add (body).add (fill).add (border);
    tessik::theme::addToKey (bodyKey, shading);
    tessik::theme::pixelCacheFor (*this, body).paint (g, body, std::move (bodyKey), [&] (juce::Graphics& target)
    {
        target.setColour (fill);
        target.fillEllipse (body);
        tessik::theme::paintWellShading (target, shading, body, B / 2.0f, fill, true);
        target.setColour (border);
        target.drawEllipse (body.getX() + 0.5f, body.getY() + 0.5f, juce::jmax (B - 1.0f, 0.0f), juce::jmax (B - 1.0f, 0.0f), 1.0f);
    });

    if (routingMode)
    {
        g.setColour (routingColour.withAlpha (pulse));
        // Drawn two pixels outside the ring, so it does not cover the modulation or MIDI learn
        // ring.
        g.drawEllipse (ring.expanded (2.0f), 1.25f);
    }

    if (hasKeyboardFocus (false))
    {
        g.setColour (theme.colour (ColourRole::borderFocus));
        g.drawEllipse (body.expanded (2.0f), 2.0f);
    }

    // The faint track spans the full sweep on the same radius as the value arc, which is wider and
    // drawn over it.
    g.setColour (theme.colour (ColourRole::textPrimary).withAlpha (0.22f));
    strokeArc (g, centre, A / 2.0f, kg::startAngle, kg::endAngle, 2.0f);

    // Limited to 0 to 1, so the arc and pointer cannot leave the sweep.
    const double proportion = juce::jlimit (0.0, 1.0, valueToProportionOfLength (getValue()));
    const float angle = kg::angleOfProportion (proportion);
    if (midiLearnActive)
    {
        const auto accent = theme.colour (ColourRole::accentPrimary);
        g.setColour (accent.withMultipliedAlpha (0.5f + 0.5f * wave (pulsePhase)));
    }
    else
    {
        g.setColour (theme.colour (ColourRole::textPrimary)
                         .withAlpha (isMouseButtonDown (true) || hasKeyboardFocus (false) ? 0.86f : 0.7f));
    }
    // A bipolar arc grows from the top towards the value on either side. Ordering the two angles
    // is needed because strokeArc draws nothing for a reversed range; at exactly the top the arc
    // is empty.
    if (bipolar)
        strokeArc (g, centre, A / 2.0f, juce::jmin (angle, kg::topAngle), juce::jmax (angle, kg::topAngle), 3.0f);
    else
        strokeArc (g, centre, A / 2.0f, kg::startAngle, angle, 3.0f);

    if (modulated)
        paintModulation (g, centre, geo, angle, proportion);

    if (enabled)
    {
        // The pointer dot sits at 62% of the arc's radius (0.31 of its diameter), drawn after the
        // modulation marks.
        g.setColour (theme.colour (ColourRole::textPrimary));
        g.fillEllipse (squareAt (kg::pointOnCircle (centre, 0.31f * A, angle), 4.0f));
    }

    // Caption and value rows below the dial.
    const int ix = getLocalBounds().getX(), iy = getLocalBounds().getY(), iw = getWidth(), ih = getHeight();
    // Both rows are cut to the height that is left. A compact knob with d 44 and height 104 has
    // its caption at 44 to 59 and its value at 59 to 74; at height 50 the caption keeps 6 pixels
    // and the value none.
    const int rowHeight = compact ? 15 : 24;
    const int captionTop = iy + juce::jmin (ih, (int) std::floor (d));
    const int captionHeight = juce::jmin (rowHeight, juce::jmax (0, iy + ih - captionTop));
    const juce::Rectangle<int> captionRow (ix, captionTop, iw, captionHeight);
    paintCaption (g, captionRow, compact ? 14 : 13);

    const int valueTop = captionRow.getBottom();
    const juce::Rectangle<int> valueRow (ix, valueTop, iw, juce::jmin (rowHeight, juce::jmax (0, iy + ih - valueTop)));
    if (enabled)
    {
        // The value row grown by 4 pixels at the sides and 2 above and below. It is as recent as
        // the last paint, and is emptied while the knob is disabled.
        valueTextBounds = { valueRow.getX() - 4, valueRow.getY() - 2, juce::jmax (0, valueRow.getWidth() + 8),
                            juce::jmax (0, valueRow.getHeight() + 4) };
        auto text = valueFormatter (getValue());
        auto colour = theme.colour (ColourRole::textPrimary);
        // The flag alone is not enough: the prefix and colour appear only when a source of
        // modulation details is also set.
        if (modulated && (sourceDotProvider || depthGetter || overlayProvider))
        {
            text = modulatedValuePrefix() + text;
            colour = theme.colour (ColourRole::indicatorModulation);
        }
        tessik::type::drawText (g, tessik::type::style::value, text, valueRow, colour, juce::Justification::centred);
    }
    else
    {
        valueTextBounds = {};
        tessik::type::drawText (g, tessik::type::style::value, "n/a", valueRow, theme.colour (ColourRole::textMuted), juce::Justification::centred);
    }

    if (! enabled)
        g.endTransparencyLayer();
}

// Shows the summed depth as an arc on the ring from the value to where full modulation would take
// it, then a dot at the present modulation position.
void Knob::paintModulation (juce::Graphics& g, juce::Point<float> centre, const Geometry& geo, float valueAngle, double proportion)
{
    const auto indicator = tessik::theme::activeTheme().colour (ColourRole::indicatorModulation);

    auto overlays = overlayProvider ? overlayProvider() : std::vector<ModulationOverlay>();
    // The single depth is used only when the provider is unset or returns nothing, so the two are
    // never added together.
    if (overlays.empty() && depthGetter)
        overlays.push_back ({ juce::Colours::transparentBlack, juce::jlimit (-1.0f, 1.0f, depthGetter()), 0.0f, 0 });

    // Each depth is limited before adding and the sum again after: 1.5 and -0.5 give 1 - 0.5 =
    // 0.5, while 0.8 and 0.6 give 1. A depth that is not finite is skipped, as one NaN would spoil
    // the whole sum.
    float total = 0.0f;
    for (const auto& o : overlays)
        if (o.kind == 0 && std::isfinite (o.depth))
            total += juce::jlimit (-1.0f, 1.0f, o.depth);
    total = juce::jlimit (-1.0f, 1.0f, total);

    if (std::abs (total) >= 0.001f)
    {
        // The target stops at the ends of the sweep: proportion 0.9 with depth 0.3 draws only the
        // last 0.1. A negative depth puts the target before the value, hence the ordering of the
        // angles.
        const float target = kg::angleOfProportion (juce::jlimit (0.0, 1.0, proportion + (double) total));
        g.setColour (indicator.withAlpha (depthDragging ? 0.95f : 0.72f));
        strokeArc (g, centre, geo.ringDiameter / 2.0f, juce::jmin (valueAngle, target), juce::jmax (valueAngle, target),
                   depthDragging ? geo.activeStroke : 0.85f * geo.ringStroke);
    }

    // The dot does not depend on the sum, so it is drawn even when the depths cancel out and there
    // is no arc.
    g.setColour (indicator.withAlpha (0.92f));
    const auto dot = kg::pointOnCircle (centre, geo.ringDiameter / 2.0f, kg::angleOfProportion (modulationPosition));
    g.fillEllipse (squareAt (dot, geo.modulationDotDiameter));
}

// Without source dots the caption is centred alone. With them, caption, dots and overflow count
// are measured first and centred as one group.
void Knob::paintCaption (juce::Graphics& g, juce::Rectangle<int> row, int style)
{
    const auto& theme = tessik::theme::activeTheme();
    const auto muted = theme.colour (ColourRole::textMuted);
    const auto shownCaption = tessik::type::labelText (caption);

    auto dots = getSourceDots();
    if (dots.empty())
    {
        tessik::type::drawText (g, style, shownCaption, row, muted, juce::Justification::centred);
        return;
    }

    const auto font = tessik::type::font (style);
    const float captionWidth = font.getStringWidthFloat (shownCaption);
    const float q = compact ? 3.0f : 3.5f;
    const int n = (int) dots.size();
    // At most three dots are drawn and the rest are counted: five sources give three dots and
    // "+2".
    const int shown = juce::jmin (n, 3);
    const int extra = n - shown;
    const auto extraText = "+" + juce::String (extra);
    const float extraWidth = extra > 0 ? font.getStringWidthFloat (extraText) + 2.0f : 0.0f;

    // The sum of the dots, the 2-pixel gaps between them, the caption, the 5 pixels after it and
    // the count. Three dots of 3.5 take 10.5 + 4 = 14.5. A change to the spacing below must be
    // made here too, or the group moves off centre.
    const float total = (float) shown * q + (float) juce::jmax (shown - 1, 0) * 2.0f + captionWidth + 5.0f + extraWidth;
    const float x0 = (float) (row.getX() + row.getWidth() / 2) - total / 2.0f;
    const float dy = (float) (row.getY() + row.getHeight() / 2);

    tessik::type::drawText (g, style, shownCaption,
                            { (int) std::floor (x0), row.getY(), (int) std::ceil (captionWidth), row.getHeight() }, muted,
                            juce::Justification::centredLeft);

    float dx = x0 + captionWidth + 5.0f;
    for (int i = 0; i < shown; ++i)
    {
        g.setColour (dots[(size_t) i].colour);
        g.fillEllipse (dx, dy - q / 2.0f, q, q);
        dx += q + 2.0f;
    }

    if (extra > 0)
        tessik::type::drawText (g, style, extraText,
                                { (int) std::floor (dx + 2.0f), row.getY(), (int) std::ceil (font.getStringWidthFloat (extraText)),
                                  row.getHeight() },
                                theme.colour (ColourRole::indicatorModulation), juce::Justification::centredLeft);
}
} // namespace tessik::widgets
