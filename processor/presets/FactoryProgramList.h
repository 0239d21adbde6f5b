#pragma once

#include "PresetCatalogue.h"
#include "PresetEntry.h"

#include <vector>

namespace quarlow::presets
{
// The programs offered to hosts: copies of the catalogue's available entries, categories in
// order and presets in order within each. Program i is entry i.
std::vector<PresetEntry> availablePresets (const Catalogue& catalogue);

// The programs of the embedded catalogue, built on first use and kept: the catalogue is made from
// embedded data that never changes, and hosts ask for every program's name in turn. Any thread.
const std::vector<PresetEntry>& factoryPrograms();
} // namespace quarlow::presets
