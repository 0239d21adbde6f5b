#pragma once

#include "SurfaceVariant.h"

namespace juce
{
class Component;
}

namespace tessik::theme
{
// How a control describes itself to the control-surface painter (ControlSurface.h). Every flag a
// control does not name stays false; flags are addressed by name only.
struct SurfaceState
{
    bool hovered = false;
    bool pressed = false;
    bool selected = false;
    bool on = false;
    bool focused = false;
    bool enabled = false;
    bool dimmed = false;     // surface.base veil at 30 %
    bool muted = false;      // state code only
    bool warning = false;    // semantic.warn outline at 70 %
    bool live = false;       // accent.live outline
    bool modulated = false;  // accent.modRing outline at 72 %
    bool attention = false;  // state code only
    bool routeHint = false;  // accent.modRing outline at 48 % (not with routeTarget)
    bool routeTarget = false; // accent.modRing outline, 2 px
    bool error = false;      // semantic.error outline, 2 px
    bool engaged = false;    // active surface
    bool latched = false;    // active surface
    bool invalid = false;    // semantic.error outline, 2 px
    bool caution = false;    // semantic.warn outline, 1 px
    SurfaceVariant variant = SurfaceVariant::command;
    juce::Component* component = nullptr; // when set, the well texture is painted for it
    juce::Component* keptWith = nullptr;  // keeps the surface's pixels (component when not set)

    // The one visual state the flags reduce to, 0 to 21; the first rule that matches wins.
    int visualState() const noexcept;

    // On, selected, engaged or latched: the control shows its active surface.
    bool isActive() const noexcept { return on || selected || engaged || latched; }
};

// The state codes of visualState.
namespace visual_state
{
constexpr int rest = 0, hovered = 1, pressed = 2, focused = 3, selected = 4, on = 5, disabled = 6, dimmed = 7, muted = 9,
              warning = 10, caution = 12, invalid = 13, live = 14, attention = 15, routeHint = 16, routeTarget = 17, error = 18,
              engaged = 19, latched = 20, modulated = 21;
} // namespace visual_state
} // namespace tessik::theme
