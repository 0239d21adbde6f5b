/*
 * Filters the catalogue down to its available presets, keeping the order in which getAllPresets
 * lists them.
 */
#include "FactoryProgramList.h"

namespace quarlow::presets
{
std::vector<PresetEntry> availablePresets (const Catalogue& catalogue)
{
    std::vector<PresetEntry> programs;
    for (const auto* entry : catalogue.getAllPresets())
        if (entry->available)
            programs.push_back (*entry);
    return programs;
}
} // namespace quarlow::presets
