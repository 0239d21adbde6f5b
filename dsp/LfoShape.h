#pragma once

#include <cstdint>

namespace quarlow::dsp
{
// LFO 1's shapes, in the order of the "lfo1Shape" choice.
enum class LfoShape : std::int32_t
{
    sine = 0,
    triangle = 1,
    square = 2,
    sampleAndHold = 3
};
} // namespace quarlow::dsp
