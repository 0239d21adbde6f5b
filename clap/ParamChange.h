#pragma once

#include "clap/abi/ClapBase.h"

#include <cstdint>

// One parameter value or gesture waiting to go from the plug-in to the host.
struct ParamChange
{
    std::uint32_t eventType = 0; // CLAP_EVENT_PARAM_VALUE, _GESTURE_BEGIN or _GESTURE_END
    std::uint32_t flags = 0;
    clap_id paramId = 0;
    float value = 0.0f; // plain units; meaningful for values only
};

static_assert (sizeof (ParamChange) == 16, "queue entries are copied by value and kept small");
