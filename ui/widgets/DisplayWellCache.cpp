#include "DisplayWellCache.h"

#include "tessik/theme/SurfacePainters.h"
#include "tessik/theme/Theme.h"
#include "tessik/theme/WellTexture.h"

namespace quarlow::ui::widgets
{
tessik::theme::PixelCache::Key DisplayWellCache::keyFor (const juce::Component& component, juce::Rectangle<float> area)
{
    using namespace tessik::theme;
    const auto& theme = activeTheme();
    const auto style = theme.surface (SurfaceRole::displayWell);
    const auto shadow = theme.shadow (style.shadow);
    const auto& light = wellLight;
    auto* top = component.getTopLevelComponent();
    const auto inTop = top != nullptr ? top->getLocalPoint (&component, area.getPosition()) : area.getPosition();

    PixelCache::Key key;
    key.add (area).add (inTop);
    key.add ((double) style.fill).add ((double) style.border).add ((double) style.shadow).add (style.radius).add (style.stroke);
    key.add (style.topLift).add (style.bottomShade).add (style.midPoint).add (style.highlightAlpha).add (style.recessed ? 1.0 : 0.0);
    key.add (theme.isDark ? 1.0 : 0.0).add (theme.colour (style.fill)).add (theme.colour (style.border));
    key.add (theme.colour (ColourRole::surfaceOverlay)).add (theme.colour (ColourRole::surfaceRaised));
    key.add (shadow.colour).add ((double) shadow.radius).add (shadow.alpha);
    key.add (light.enabled ? 1.0 : 0.0).add (light.position).add (light.range).add (light.intensity);
    return key;
}

void DisplayWellCache::paint (juce::Graphics& g, const juce::Component& component, juce::Rectangle<float> area)
{
    if (area.isEmpty())
        return;
    auto well = [&] (juce::Graphics& target) { tessik::theme::paintDisplayWell (target, component, area, tessik::theme::SurfaceRole::displayWell); };
    // A shadow reaches past the area, where the image has no pixels: paint such a well directly.
    if (tessik::theme::activeTheme().surface (tessik::theme::SurfaceRole::displayWell).shadow != tessik::theme::ShadowLevel::none)
    {
        well (g);
        return;
    }
    pixels.paint (g, area, keyFor (component, area), well);
}
} // namespace quarlow::ui::widgets
