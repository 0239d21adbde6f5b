/*
 * Draws a labelled lamp button and can tie it to a plugin parameter. Clicks flip the state held by
 * juce::Button, and attachToParameter puts a ButtonParameterBinding between that state and the
 * parameter. paintButton reads only the button's own state, so it works the same bound or not.
 */
#include "Toggle.h"
#include "tessik/theme/FocusRing.h"
#include "tessik/theme/Theme.h"
#include "tessik/type/TypeScale.h"

namespace tessik::widgets
{
Toggle::Toggle (const juce::String& label) : juce::Button (label)
{
    setButtonText (label);
    setClickingTogglesState (true);
    setWantsKeyboardFocus (true);
    setTitle (label);
    setTooltip (label);
}

Toggle::~Toggle() = default;

void Toggle::attachToParameter (juce::AudioProcessorValueTreeState& tree, const juce::String& parameterId)
{
    // The old binding goes first: it would write the new parameter's state, which the new binding
    // sets on the button, into the parameter it leaves.
    attachment.reset();
    // An unknown ID yields null and leaves the toggle unbound, since the earlier binding is
    // already gone.
    if (auto* parameter = tree.getParameter (parameterId))
        attachment = std::make_unique<ButtonParameterBinding> (*parameter, *this, tree.undoManager);
}

void Toggle::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    using tessik::theme::ColourRole;
    const auto& theme = tessik::theme::activeTheme();
    const auto b = getLocalBounds().toFloat();
    const bool enabled = isEnabled();
    const bool on = getToggleState();

    // One layer fades the whole picture evenly, overlaps included. It must be closed under the
    // same condition at the end.
    if (! enabled)
        g.beginTransparencyLayer (0.35f);

    // At a height of 44 the lamp spans y 16 to 28. It ends at x 18, 6 pixels before the label.
    const juce::Rectangle<float> lamp (b.getX() + 6.0f, b.getY() + b.getHeight() / 2.0f - 6.0f, 12.0f, 12.0f);
    if (on)
    {
        g.setColour (theme.colour (ColourRole::textPrimary));
        g.fillEllipse (lamp);
    }
    else
    {
        g.setColour (theme.colour (ColourRole::borderSubtle).withMultipliedAlpha (highlighted ? 1.0f : 0.85f));
        g.drawEllipse (lamp, 1.0f);
    }
    if (down)
    {
        g.setColour (juce::Colours::black.withAlpha (0.18f));
        g.fillEllipse (lamp);
    }

    // Keeps the label's width from going negative: a 20 pixel wide button gives inset 20 and width
    // 0.
    const int inset = juce::jmin (getWidth(), 24);
    tessik::type::drawText (g, tessik::type::style::button, tessik::type::labelText (getButtonText()), { inset, 0, getWidth() - inset, getHeight() },
                            theme.colour ((on || highlighted) ? ColourRole::textPrimary : ColourRole::textMuted),
                            juce::Justification::centredLeft);

    if (enabled && hasKeyboardFocus (false))
        tessik::theme::paintFocusRing (g, b, 0, 2.0f);

    if (! enabled)
        g.endTransparencyLayer();
}
} // namespace tessik::widgets
