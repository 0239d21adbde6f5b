/*
 * A square button that shows one wave's icon and reports mouse releases through a callback.
 * Painting goes in layers: the shared control surface, then a fill and outline for enabled cells,
 * then the icon scaled to fit. The toggle state decides the accent colours, and nothing here
 * changes that state.
 */
#include "ui/widgets/WaveCell.h"

#include "processor/parameters/WaveInfo.h"
#include "ui/ControlSurface.h"
#include "ui/themes/ThemeTokens.h"
#include "ui/widgets/WaveIcons.h"

namespace quarlow::ui::widgets
{
namespace
{
const char* longNameOf (int wave)
{
    // An index outside 0 to 9 falls back to entry 0, so the table is not read out of range; -1 and
    // 10 both give the first name.
    return waveInfoTable[(size_t) (wave >= 0 && wave < 10 ? wave : 0)].longName;
}
} // namespace

WaveCell::WaveCell (int index) : juce::Button ({}), waveIndex (index)
{
    setWantsKeyboardFocus (true);
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
    setSize (44, 44);
    setTitle (longNameOf (index));
    setTooltip (longNameOf (index));
}

void WaveCell::mouseDown (const juce::MouseEvent& event)
{
    juce::Button::mouseDown (event);
}

// Replaces the base's release handling, so it must also end the pressed look itself, which
// setState does. The callback runs for a release outside the cell too, with false, so its receiver
// can tell the two apart; a disabled cell reports nothing.
void WaveCell::mouseUp (const juce::MouseEvent& event)
{
    // The button's own release would fire its click as well: the mouse selects through onRelease alone.
    const auto p = event.getPosition();
    const auto inside = p.x >= 0 && p.y >= 0 && p.x < getWidth() && p.y < getHeight();
    setState (inside ? buttonOver : buttonNormal);
    if (isEnabled() && onRelease)
        onRelease (inside);
}

void WaveCell::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    const auto bounds = getLocalBounds().toFloat();
    const auto on = getToggleState();

    SurfaceState state;
    state.hovered = highlighted;
    state.pressed = down;
    state.on = on;
    state.focused = hasKeyboardFocus (false);
    state.enabled = isEnabled();
    state.variant = SurfaceVariant::waveCell;
    state.keptWith = this;
    paintControlSurface (g, bounds, state);

    // A disabled cell gets no fill or outline of its own and shows the control surface only.
    if (isEnabled())
    {
        const juce::Rectangle<float> inner (bounds.getX() + 0.5f, bounds.getY() + 0.5f, juce::jmax (bounds.getWidth() - 1.0f, 0.0f),
                                            juce::jmax (bounds.getHeight() - 1.0f, 0.0f));
        juce::Colour fill, outline;
        // Being on outranks hovering: a selected cell under the mouse keeps its accent and only
        // gains opacity, from 0.26 to 0.34.
        if (on)
        {
            fill = token (Token::accentPrimary).withAlpha (highlighted ? 0.34f : 0.26f);
            outline = token (Token::accentPrimary);
        }
        else if (highlighted)
        {
            fill = token (Token::bgSurface2).brighter (0.18f);
            outline = token (Token::controlBorderHover);
        }
        else
        {
            fill = token (Token::bgSurface2).brighter (0.09f);
            outline = token (Token::borderHair).brighter (0.12f);
        }
        g.setColour (fill);
        g.fillRoundedRectangle (inner, 2.0f);
        g.setColour (outline);
        g.drawRoundedRectangle (inner, 2.0f, (on || highlighted) ? 1.5f : 1.0f);
    }

    const auto w = juce::jmax (bounds.getWidth() - 4.0f, 0.0f);
    const auto h = juce::jmax (bounds.getHeight() - 4.0f, 0.0f);
    // The icon's box is 28 x 9 units, and the smaller ratio makes it fit both ways. A 44 px cell
    // leaves 40 x 40, so s = min (4.44, 1.43) = 1.43, and the icon, 40 wide and about 12.9 high,
    // starts at x 2, y 15.6.
    const auto s = juce::jmin (h / 9.0f, w / 28.0f);
    const auto left = bounds.getX() + 2.0f + (w - 28.0f * s) / 2.0f;
    const auto top = bounds.getY() + 2.0f + (h - 9.0f * s) / 2.0f;
    // The icon box starts at y 0 and is 9 units high; its strokes lie between 0.5 and 8.5.
    juce::Path placed (waveIconPath (waveIndex));
    // Scaling comes before the translation, so left and top stay in pixels. The transform acts on
    // a local copy of the path.
    placed.applyTransform (juce::AffineTransform::scale (s).translated (left, top));

    g.setColour (! isEnabled() ? token (Token::textDisabled) : on ? token (Token::accentPrimary) : token (Token::textPrimary));
    // The path is stroked after scaling, so the line stays 1.5 px thick at any cell size.
    g.strokePath (placed, juce::PathStrokeType (1.5f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}
} // namespace quarlow::ui::widgets
