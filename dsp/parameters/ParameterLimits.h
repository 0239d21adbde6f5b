#pragma once

#include "parameters/ParameterTable.h"

namespace quarlow::dsp
{
// A parameter's lowest and highest value and its default, from its row of the parameter table:
// constants for the engine's clamps and for what a missing parameter reads as.
constexpr float lowest (const params::Parameter& row) noexcept { return row.start; }
constexpr float highest (const params::Parameter& row) noexcept { return row.end; }
constexpr float standard (const params::Parameter& row) noexcept { return row.defaultValue; }
} // namespace quarlow::dsp
