#pragma once

#include "parameters/ParameterTable.h"

namespace quarlow::ui::widgets
{
// How the step grid groups and numbers its steps for a params::patternSyncDiv choice (1/4 to 1/32,
// with triplets); indices outside 0..6 take the nearest end.
struct BeatGrouping
{
    int stepsPerBeat = 4;
    int beatsPerBar = 4;
};

BeatGrouping beatGroupingForRate (int rateIndex) noexcept;
} // namespace quarlow::ui::widgets
