#pragma once

#include "parameters/ParameterTable.h"

namespace quarlow
{
// Length in quarter notes of the step divisions shared by params::patternSyncDiv and params::arpRate
// (1/4, 1/4t, 1/8, 1/8t, 1/16, 1/16t, 1/32); any other index is 1/16.
double syncDivisionBeats (int index) noexcept;

// Samples in one step of the division at the given rate and tempo, with its fraction.
double syncStepSamples (int divisionIndex, double sampleRate, double bpm) noexcept;
} // namespace quarlow
