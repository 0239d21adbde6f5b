#pragma once

#include <cmath>

namespace quarlow::dsp
{
// An on/off parameter reads as on above the middle of its range.
inline bool isOn (float rawValue) noexcept { return rawValue > 0.5f; }

// A choice parameter's raw value is its index, truncated toward zero.
inline int choiceIndex (float rawValue) noexcept { return static_cast<int> (rawValue); }

// Decibels to linear gain, with a floor below which the gain is exactly 0 so that
// "fully down" really is silent.
inline float decibelsToGainWithFloor (float db, float floorDb = -90.0f) noexcept
{
    return db <= floorDb ? 0.0f : std::pow (10.0f, db * 0.05f);
}

constexpr double twoPi = 6.283185307179586476925286766559;
} // namespace quarlow::dsp
