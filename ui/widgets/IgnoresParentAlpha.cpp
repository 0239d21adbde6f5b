/*
 * Reads the mark that exempts a component from its card's dimming and applies alpha accordingly. A
 * component without the property counts as unmarked.
 */
#include "ui/widgets/IgnoresParentAlpha.h"

namespace quarlow::ui::primitives
{
bool ignoresParentAlpha (const juce::Component& component)
{
    return (bool) component.getProperties().getWithDefault (ignoresParentAlphaProperty, false);
}

void setAlphaUnlessIgnored (juce::Component* component, float alpha)
{
    if (component != nullptr && ! ignoresParentAlpha (*component))
        component->setAlpha (alpha);
}
} // namespace quarlow::ui::primitives
