#pragma once

#include <cmath>
#include <cstdint>

namespace quarlow::dsp
{
// A routing choice that changes without a click: on a change the old and the new routing run
// side by side and fade with an equal-power law over `length` samples of the oversampled path.
struct RoutingSwitch
{
    int current = 0;
    int old = 0;
    std::int32_t remaining = 0;
    std::int32_t length = 1;

    // Note-on and reset: take the value at once, no fade.
    void snap (int value) noexcept
    {
        current = old = value;
        remaining = 0;
    }

    // Once per block: a new value starts a fade from the present one.
    void change (int value) noexcept
    {
        if (value == current)
            return;
        old = current;
        current = value;
        remaining = length;
    }

    bool isFading() const noexcept { return remaining > 0; }

    // The fade's angle, 0 (all old) to pi/2 (all new), before this sample's count-down.
    float angle() const noexcept
    {
        return (1.0f - static_cast<float> (remaining) / static_cast<float> (length)) * 1.5707964f;
    }
};
} // namespace quarlow::dsp
