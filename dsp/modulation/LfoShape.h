#pragma once

#include "parameters/ChoiceLists.h"

#include <cstdint>

namespace quarlow::dsp
{
// LFO 1's shapes, in the order of the LFO shape choice (params::lfo1Shape).
enum class LfoShape : std::int32_t
{
    sine = 0,
    triangle = 1,
    square = 2,
    sampleAndHold = 3
};

static_assert (params::choiceTexts (params::List::lfoShape).size == static_cast<int> (LfoShape::sampleAndHold) + 1);
} // namespace quarlow::dsp
