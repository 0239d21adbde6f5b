/*
 * Reduces a control's flags to a single state code through a fixed order of precedence.
 */
#include "SurfaceState.h"

namespace tessik::theme
{
int SurfaceState::visualState() const noexcept
{
    namespace vs = visual_state;
    // Enabled starts as false, so a state that never sets it reports disabled whatever else is
    // set.
    if (! enabled) return vs::disabled;
    // The order decides between flags: error with pressed gives 18, not 2.
    if (error) return vs::error;
    if (routeTarget) return vs::routeTarget;
    if (attention) return vs::attention;
    if (pressed) return vs::pressed;
    if (focused) return vs::focused;
    if (invalid) return vs::invalid;
    if (caution) return vs::caution;
    if (selected) return vs::selected;
    if (live) return vs::live;
    if (engaged) return vs::engaged;
    if (latched) return vs::latched;
    if (routeHint) return vs::routeHint;
    if (on) return vs::on;
    if (warning) return vs::warning;
    if (modulated) return vs::modulated;
    if (hovered) return vs::hovered;
    if (muted) return vs::muted;
    if (dimmed) return vs::dimmed;
    return vs::rest;
}
} // namespace tessik::theme
