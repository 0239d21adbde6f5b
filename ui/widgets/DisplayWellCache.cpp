/*
 * Draws a display well through the pixel cache this object holds, so an owner should keep one
 * across repaints.
 */
#include "DisplayWellCache.h"

#include "tessik/theme/SurfacePainters.h"

namespace quarlow::ui::widgets
{
void DisplayWellCache::paint (juce::Graphics& g, const juce::Component& component, juce::Rectangle<float> area)
{
    tessik::theme::paintDisplayWell (g, component, area, tessik::theme::SurfaceRole::displayWell, -1.0f, -1.0f, pixels);
}
} // namespace quarlow::ui::widgets
