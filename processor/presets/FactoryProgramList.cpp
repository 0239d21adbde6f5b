/*
 * Filters the catalogue down to its available presets and keeps one shared list of them.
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

const std::vector<PresetEntry>& factoryPrograms()
{
    // Initialisation of a local static is thread-safe, and the entries are copies, so the
    // temporary catalogue may go.
    static const std::vector<PresetEntry> programs = availablePresets (Catalogue {});
    return programs;
}
} // namespace quarlow::presets
