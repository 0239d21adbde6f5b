#pragma once

#include "PresetEntry.h"

#include <juce_core/juce_core.h>
#include <vector>

namespace quarlow::presets
{
// One category of the factory catalogue, with its presets in manifest order.
struct Category
{
    juce::String id;
    juce::String name;           // shown to the user
    int displayCount = 0;        // the manifest's own count; 0 when it gives none
    std::vector<PresetEntry> presets;
};
} // namespace quarlow::presets
