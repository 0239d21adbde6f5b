/*
 * Routes control background painting through one replaceable function pointer. paintControlSurface
 * calls the installed painter, or the plain one when the pointer is null.
 */
#include "ControlSurface.h"
#include "FocusRing.h"
#include "SurfacePainters.h"
#include "Theme.h"

#include <atomic>

namespace tessik::theme
{
namespace
{
// The library's own look: the control surface, its active form, a press shade, a disabled veil
// and the focus ring; no special-state outlines.
void paintPlainControlSurface (juce::Graphics& g, const juce::Rectangle<float>& area, const SurfaceState& state)
{
    if (area.isEmpty())
        return;

    constexpr float radius = 4.0f;
    paintSurface (g, area, state.isActive() ? SurfaceRole::controlActive : SurfaceRole::control, radius, 1.0f);

    // A disabled control gets no press shade, and in the branch below the veil takes the place of
    // the focus ring.
    if (state.pressed && state.enabled)
    {
        g.setColour (juce::Colours::black.withAlpha (0.24f));
        g.fillRoundedRectangle (area, radius);
    }

    if (! state.enabled)
    {
        g.setColour (juce::Colours::black.withAlpha (0.4f));
        g.fillRoundedRectangle (area, radius);
    }
    else if (state.focused)
    {
        paintFocusRing (g, area, 0, radius);
    }
}

// Relaxed order is enough, as the pointer refers to a function and publishes no other data.
std::atomic<ControlSurfacePainter> installedPainter { nullptr };
} // namespace

void paintControlSurface (juce::Graphics& g, const juce::Rectangle<float>& area, const SurfaceState& state)
{
    // Loaded once, so the null test and the call use the same pointer even if the painter is
    // replaced in between.
    const auto painter = installedPainter.load (std::memory_order_relaxed);
    (painter != nullptr ? painter : paintPlainControlSurface) (g, area, state);
}

void setControlSurfacePainter (ControlSurfacePainter painter) noexcept
{
    installedPainter.store (painter, std::memory_order_relaxed);
}
} // namespace tessik::theme
