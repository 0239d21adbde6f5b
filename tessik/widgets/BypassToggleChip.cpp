/*
 * Shows a parameter as a round power button and switches it. A click flips the toggle state, then
 * onClick writes the matching value in one gesture; parameter changes come back through the
 * listener to followParameter, which updates the state, repaints and calls onEnabledChanged. With
 * EnableBinding::rememberLevel, the level at switch-off is kept for the next switch-on. Without a
 * parameter the chip starts as on, and clicks change only its look.
 */
#include "BypassToggleChip.h"
#include "tessik/theme/Theme.h"

namespace tessik::widgets
{
BypassToggleChip::BypassToggleChip (juce::AudioProcessorValueTreeState& t, const juce::String& id, const juce::String& title,
                                    const juce::String& description, EnableBinding b)
    : juce::Button ({}), tree (&t), parameterId (id), parameter (t.getParameter (id)), binding (b)
{
    setClickingTogglesState (true);
    setTitle (title);
    setHelpText (description);
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
    setWantsKeyboardFocus (true);
    setSize (24, 24);
    setToggleState (parameterIsOn(), juce::dontSendNotification);

    if (parameter != nullptr)
        listener = AsyncParamListener::forComponent (*tree, { parameterId }, *this, [] (BypassToggleChip& chip) { chip.followParameter(); });

    onClick = [this]
    {
        if (parameter == nullptr)
            return;
        // JUCE has already flipped the toggle state here, so it is the state the user wants.
        float target = getToggleState() ? 1.0f : 0.0f;
        if (binding == EnableBinding::rememberLevel)
        {
            // Switching off at 0.6 stores 0.6 and sends 0; the next switch-on sends 0.6 again.
            // With no level above 0 stored, it sends 1.
            if (getToggleState())
                target = rememberedLevel > 0.0f ? rememberedLevel : 1.0f;
            else
                rememberedLevel = parameter->getValue();
        }
        parameter->beginChangeGesture();
        parameter->setValueNotifyingHost (target);
        parameter->endChangeGesture();
    };
}

BypassToggleChip::~BypassToggleChip()
{
    // Dropped first, so no change is delivered to a chip that is being taken apart.
    listener.reset();
}

bool BypassToggleChip::parameterIsOn() const
{
    if (parameter == nullptr)
        return true;
    // A level of 0.3 counts as on with rememberLevel, but as off for a plain switch.
    return binding == EnableBinding::rememberLevel ? parameter->getValue() > 0.0f : parameter->getValue() >= 0.5f;
}

void BypassToggleChip::followParameter()
{
    const bool on = parameterIsOn();
    // A notification here would run onClick and write the parameter again in answer to its own
    // change.
    setToggleState (on, juce::dontSendNotification);
    repaint();
    if (onEnabledChanged)
        onEnabledChanged (on);
}

void BypassToggleChip::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    using tessik::theme::ColourRole;
    const auto& theme = tessik::theme::activeTheme();
    const bool on = getToggleState();
    const bool focused = hasKeyboardFocus (false);
    const bool enabled = isEnabled();
    const auto accent = theme.colour (ColourRole::accentPrimary);
    const auto b = getLocalBounds().toFloat();
    const float x = b.getX(), y = b.getY(), w = b.getWidth(), h = b.getHeight();

    const auto ring = focused ? theme.colour (ColourRole::borderFocus)
                      : on    ? accent.withAlpha (highlighted ? 0.92f : 0.74f)
                              : theme.colour (ColourRole::borderSubtle).withAlpha (highlighted ? 0.82f : 0.56f);

    // Pressed wins over highlighted; a disabled idle chip ends at 0.2 * 0.45 = 0.09.
    float discAlpha = down ? 0.34f : (highlighted ? (on ? 0.28f : 0.3f) : 0.2f);
    if (! enabled)
        discAlpha *= 0.45f;
    const auto disc = (on ? accent : theme.colour (ColourRole::surfaceOverlay)).withAlpha (discAlpha);

    // Held at 0, so a chip under 2 pixels gives no negative size.
    const float dw = juce::jmax (0.0f, w - 2.0f), dh = juce::jmax (0.0f, h - 2.0f);
    g.setColour (disc);
    g.fillEllipse (x + 1.0f, y + 1.0f, dw, dh);

    if (on && (highlighted || focused))
    {
        g.setColour (accent.withAlpha (highlighted ? 0.16f : 0.1f));
        g.drawEllipse (x - 1.0f, y - 1.0f, w + 2.0f, h + 2.0f, 2.0f);
    }

    if (w > 3.0f && h > 3.0f)
    {
        g.setColour (ring);
        g.drawEllipse (x + 1.5f, y + 1.5f, w - 3.0f, h - 3.0f, (highlighted || down || focused) ? 2.0f : 1.0f);
    }

    if (on)
    {
        // Each size test is twice the inset used below it, so the ellipses keep a positive size.
        // At 24 pixels the two discs are 11 and 6 wide.
        if (w > 13.0f && h > 13.0f)
        {
            g.setColour (accent.withAlpha (0.18f));
            g.fillEllipse (x + 6.5f, y + 6.5f, w - 13.0f, h - 13.0f);
        }
        if (w > 18.0f && h > 18.0f)
        {
            g.setColour (theme.colour (ColourRole::surfaceRaised).withAlpha (0.32f));
            g.fillEllipse (x + 9.0f, y + 9.0f, w - 18.0f, h - 18.0f);
        }
    }

    const auto symbol = ! enabled ? theme.colour (ColourRole::textDisabled)
                        : on      ? accent
                                  : theme.colour (ColourRole::textMuted).brighter (highlighted ? 0.18f : 0.04f);

    // The power symbol: an arc open at the top and a stroke through the gap.
    const float rx = juce::jmax (0.0f, dw - 10.0f) / 2.0f;
    // At 24 by 24, dh is 22, so both radii are 6, cx is 12 and ty is 6. Chips too small for a
    // positive radius get no symbol.
    const float ry = juce::jmax (0.0f, dh - 10.0f) / 2.0f;
    const float cx = x + 1.0f + 5.0f + rx;
    const float ty = y + 1.0f + 5.0f;
    if (rx <= 0.0f || ry <= 0.0f)
        return;

    juce::Path path;
    // JUCE measures arc angles clockwise from the top, so running from 0.7 to two pi minus 0.7
    // leaves a gap of 1.4 radians, about 80 degrees, for the stroke.
    path.addCentredArc (cx, ty + ry + 0.8f, rx, ry, 0.0f, 0.7f, juce::MathConstants<float>::twoPi - 0.7f, true);
    path.startNewSubPath (cx, ty - 0.5f);
    path.lineTo (cx, ty + ry + 1.0f);
    g.setColour (symbol);
    g.strokePath (path, juce::PathStrokeType (on ? 1.8f : 1.45f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}
} // namespace tessik::widgets
