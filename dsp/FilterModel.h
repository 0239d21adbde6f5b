#pragma once

#include <cstdint>

namespace quarlow::dsp
{
// The voice filter's models, in the order of the "filterModel" choice.
enum class FilterModel : std::int32_t
{
    ladder = 0,
    diode = 1,
    state = 2,
    phase = 3
};
} // namespace quarlow::dsp
