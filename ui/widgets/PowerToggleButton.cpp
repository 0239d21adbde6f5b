/*
 * Paints the power switch from its toggle, hover, press and focus states, and builds ready-to-use
 * ones. Painting goes from back to front: disc, halo, ring, glyph, then the focus ring.
 * makePowerToggle() adds the click, keyboard and size settings that the bare class leaves at their
 * defaults.
 */
#include "ui/widgets/PowerToggleButton.h"

#include "tessik/theme/FocusRing.h"
#include "tessik/theme/Theme.h"
#include "ui/widgets/IgnoresParentAlpha.h"
#include "ui/widgets/PowerGlyph.h"

namespace quarlow::ui::primitives
{
PowerToggleButton::PowerToggleButton() : juce::Button ({}) {}

void PowerToggleButton::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    using tessik::theme::ColourRole;
    const auto& theme = tessik::theme::activeTheme();
    const auto on = getToggleState();
    const auto focused = hasKeyboardFocus (false);
    const auto bounds = getLocalBounds().toFloat();
    // The 1 px inset leaves room for the ring. A 24 px button gets a 22 px disc, and a 2 px stroke
    // centred 0.5 px inside its edge reaches 0.5 px past the disc, still within the button.
    const juce::Rectangle<float> r (bounds.getX() + 1.0f, bounds.getY() + 1.0f, juce::jmax (bounds.getWidth() - 2.0f, 0.0f),
                                    juce::jmax (bounds.getHeight() - 2.0f, 0.0f));
    const auto accent = theme.colour (ColourRole::accentPrimary);

    // Focus outranks the on state, so a focused button shows the focus colour whether it is on or
    // off.
    const auto ring = focused ? theme.colour (ColourRole::borderFocus)
                      : on    ? accent.withAlpha (highlighted ? 0.72f : 0.55f)
                              : theme.colour (ColourRole::borderSubtle).withAlpha (highlighted ? 0.9f : 0.72f);

    const auto disc = on ? accent.withAlpha (down ? 0.26f : highlighted ? 0.22f : 0.16f)
                         : theme.colour (ColourRole::surfaceOverlay).withAlpha (down ? 0.34f : highlighted ? 0.3f : 0.2f);
    g.setColour (disc);
    g.fillEllipse (r);

    if (on && (highlighted || focused))
    {
        g.setColour (accent.withAlpha (highlighted ? 0.1f : 0.06f));
        g.drawEllipse (r.expanded (2.0f), 2.0f);
    }

    g.setColour (ring);
    g.drawEllipse (r.reduced (0.5f), (highlighted || down || focused) ? 2.0f : 1.0f);

    g.setColour (on ? accent : theme.colour (ColourRole::textPrimary).withAlpha (highlighted ? 0.92f : 0.78f));
    g.strokePath (powerGlyphPath (r), juce::PathStrokeType (on ? 1.7f : 1.45f, juce::PathStrokeType::curved,
                                                            juce::PathStrokeType::rounded));

    if (focused)
        tessik::theme::paintFocusRing (g, r.expanded (2.0f), 1, 4.0f);
}

std::unique_ptr<PowerToggleButton> makePowerToggle (const juce::String& title, const juce::String& helpText)
{
    auto button = std::make_unique<PowerToggleButton>();
    // A click flips the toggle state before onClick runs; PoweredSourceCard later sets it again
    // from the level.
    button->setClickingTogglesState (true);
    button->setTitle (title);
    if (helpText.isNotEmpty())
        button->setHelpText (helpText);
    button->setMouseCursor (juce::MouseCursor::PointingHandCursor);
    button->setWantsKeyboardFocus (true);
    button->setSize (24, 24);
    button->getProperties().set (ignoresParentAlphaProperty, true);
    return button;
}
} // namespace quarlow::ui::primitives
