/*
 * Shows a button's toggle state as a labelled chip: a click flips the state, a parameter binding
 * ties it to the plugin's parameter, and each paint builds a fresh ChipPaintSpec from it.
 */
#include "InlineChipToggle.h"

namespace tessik::widgets
{
InlineChipToggle::InlineChipToggle (juce::String chipLabel)
    : juce::Button (chipLabel), label (chipLabel), valueText ([] (bool on) { return juce::String (on ? "ON" : "OFF"); })
{
    setTitle (label);
    // JUCE flips a button's toggle state on a click only when told to; the chip's text and switch
    // both follow that state.
    setClickingTogglesState (true);
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
    setWantsKeyboardFocus (true);
}

InlineChipToggle::~InlineChipToggle() = default;

void InlineChipToggle::attachToParameter (juce::AudioProcessorValueTreeState& tree, const juce::String& parameterId)
{
    // Looked up before the old binding is dropped, so that an unknown id leaves an existing
    // binding in place.
    auto* parameter = tree.getParameter (parameterId);
    if (parameter == nullptr)
        return; // no such parameter: the chip stays as it is
    // The old binding goes first (see Toggle::attachToParameter).
    attachment.reset();
    attachment = std::make_unique<ButtonParameterBinding> (*parameter, *this, tree.undoManager);
}

void InlineChipToggle::setTextStyle (tessik::type::TextStyle style)
{
    valueTextStyle = style;
    repaint();
}

ChipPaintSpec InlineChipToggle::paintSpec (bool highlighted, bool down) const
{
    ChipPaintSpec spec;
    spec.label = label;
    // Read from the button at each call, as is the on flag below, so text and switch cannot
    // disagree.
    spec.valueText = valueText (getToggleState());
    spec.hovered = highlighted;
    spec.pressed = down;
    spec.on = getToggleState();
    spec.focused = hasKeyboardFocus (false);
    spec.enabled = isEnabled();
    spec.drawSurface = true;
    spec.kind = ChipPaintSpec::toggleChip;
    spec.valueTextStyle = valueTextStyle;
    return spec;
}

void InlineChipToggle::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    paintChip (g, getLocalBounds(), paintSpec (highlighted, down));
}
} // namespace tessik::widgets
