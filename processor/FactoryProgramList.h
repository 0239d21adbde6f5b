#pragma once

#include "PresetCatalogue.h"
#include "PresetEntry.h"

#include <vector>

namespace quarlow::presets
{
// The programs offered to hosts: copies of the catalogue's available entries, categories in
// order and presets in order within each. Program i is entry i.
std::vector<PresetEntry> availablePresets (const Catalogue& catalogue);
} // namespace quarlow::presets
