/*
 * Draws a macro knob as a disc with a value ring and a label beneath, on top of the Knob base,
 * which holds the value. paint() turns that value into a 0..1 position, gets the square from
 * discArea() and hands both to paintMacroRing(), then draws the label in the strip left below.
 * Hover, press and focus are read afresh at each paint, so nothing is cached between paints.
 */
#include "MacroDiscKnob.h"

#include "MacroColour.h"
#include "MacroRing.h"

#include "tessik/theme/FocusRing.h"
#include "tessik/theme/Theme.h"
#include "tessik/type/TypeScale.h"

namespace quarlow::ui::widgets
{
MacroDiscKnob::MacroDiscKnob (int index, bool isBipolar) : tessik::widgets::Knob (0, isBipolar, false), macroIndex (index)
{
}

juce::Rectangle<float> MacroDiscKnob::discArea (juce::Rectangle<float> bounds, bool compact)
{
    // An 80 x 100 area that is not compact leaves 76 px above the strip, so the disc is a 76 px
    // square.
    const float strip = compact ? 15.0f : 24.0f;
    const auto above = bounds.withTrimmedBottom (juce::jmin (strip, bounds.getHeight()));
    const float side = juce::jmin (bounds.getWidth(), bounds.getHeight() - strip);
    // Bounds no taller than the strip leave no disc; paint() then draws the label alone.
    if (side <= 0.0f)
        return {};
    return above.withSizeKeepingCentre (side, side);
}

void MacroDiscKnob::paint (juce::Graphics& g)
{
    using tessik::theme::ColourRole;
    const auto& theme = tessik::theme::activeTheme();
    const bool disabled = ! isEnabled();
    if (disabled)
        g.beginTransparencyLayer (0.35f);

    const auto bounds = getLocalBounds().toFloat();
    const bool compactLabel = isCompact();
    const auto disc = discArea (bounds, compactLabel);
    const float v = (float) valueToProportionOfLength (getValue());
    const bool set = v > 0.0001f;
    const bool hovered = isMouseOverOrDragging (false);
    const bool pressed = isMouseButtonDown (true);
    const bool focused = hasKeyboardFocus (false);
    const auto colour = macroColour (macroIndex);
    const auto base = colour.withAlpha (set || hovered || focused ? 0.92f : 0.42f);

    if (! disc.isEmpty())
    {
        // The ring's fill disc is painted over this tint: in a 76 px square the tint's radius is
        // 37 and the fill's 36, leaving a one-pixel rim.
        if (pressed || hovered)
        {
            g.setColour (colour.withAlpha (pressed ? 0.18f : 0.12f));
            g.fillEllipse (disc.reduced (1.0f));
        }

        MacroRingStyle style;
        style.fill = theme.colour (ColourRole::surfaceOverlay);
        style.track = theme.colour (ColourRole::borderSubtle);
        style.arc = base;
        style.trackAlphaWhenSet = 0.28f;
        style.inset = 3.0f;
        style.discExtra = 2.0f;
        style.trackWidth = 2.0f;
        style.arcWidth = 2.5f;
        style.threshold = 0.0001f;
        paintMacroRing (g, disc, v, style);

        if (focused)
            tessik::theme::paintFocusRing (g, disc, 1, 0.0f);
    }

    const auto strip = bounds.withTop (bounds.getBottom() - juce::jmin (compactLabel ? 15.0f : 24.0f, bounds.getHeight()));
    tessik::type::drawText (g, compactLabel ? 14 : 13, tessik::type::labelText (getLabel()), strip.toNearestInt(),
                            theme.colour (set || hovered ? ColourRole::textPrimary : ColourRole::textMuted), juce::Justification::centred);

    if (disabled)
        g.endTransparencyLayer();
}
} // namespace quarlow::ui::widgets
