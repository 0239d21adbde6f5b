#pragma once

#include "parameters/ChoiceLists.h"

#include <cstdint>

namespace quarlow::dsp
{
// The voice filter's models, in the order of the filter model choice (params::filterModel).
enum class FilterModel : std::int32_t
{
    ladder = 0,
    diode = 1,
    state = 2,
    phase = 3
};

static_assert (params::choiceTexts (params::List::filterModel).size == static_cast<int> (FilterModel::phase) + 1);
} // namespace quarlow::dsp
