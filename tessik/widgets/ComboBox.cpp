/*
 * A combo box that either leaves its drawing to the framework or paints just a flat themed
 * surface, and that owns at most one parameter binding at a time. Switching the arrow changes only
 * the painting, not the binding.
 */
#include "ComboBox.h"
#include "tessik/theme/ControlSurface.h"

namespace tessik::widgets
{
ComboBox::ComboBox()
{
    setWantsKeyboardFocus (true);
}

ComboBox::~ComboBox()
{
    // The binding unregisters itself from this box, so it goes before the base class is torn down.
    attachment.reset();
}

void ComboBox::attachToParameter (juce::AudioProcessorValueTreeState& tree, const juce::String& parameterId)
{
    // The old binding goes first: while both existed, the new one's initial selection would be
    // written into the old parameter.
    attachment.reset();
    // An unknown parameter id leaves the box unbound, since the old binding is already gone.
    if (auto* parameter = tree.getParameter (parameterId))
        attachment = std::make_unique<ComboBoxParameterBinding> (*parameter, *this, tree.undoManager);
}

void ComboBox::setShowsArrow (bool shouldShowArrow)
{
    if (arrowShown == shouldShowArrow)
        return;
    arrowShown = shouldShowArrow;
    repaint();
}

void ComboBox::paint (juce::Graphics& g)
{
    if (arrowShown)
    {
        juce::ComboBox::paint (g);
        return;
    }

    tessik::theme::SurfaceState state;
    state.hovered = isMouseOver (false);
    state.focused = hasKeyboardFocus (false);
    state.enabled = isEnabled();
    state.variant = tessik::theme::SurfaceVariant::menuChoice;
    state.component = this;
    tessik::theme::paintControlSurface (g, getLocalBounds().toFloat(), state);
}
} // namespace tessik::widgets
