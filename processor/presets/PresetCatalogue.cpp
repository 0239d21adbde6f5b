/*
 * Builds the preset tree once from the manifest resource and answers queries by walking it in
 * order. The same lookup serves the manifest and the check that each preset file is embedded.
 * Queries hand out pointers into the category vectors, so changing those vectors could leave the
 * pointers dangling.
 */
#include "PresetCatalogue.h"

#include "EmbeddedResources.h"
#include "PresetManifestParser.h"

namespace quarlow::presets
{
Catalogue::Catalogue() : Catalogue (&resources::getNamedResource) {}

Catalogue::Catalogue (const ResourceLookup& resources)
{
    int size = 0;
    // Without a usable lookup, null and size 0 go to the parser, which logs the problem and
    // returns no categories.
    const char* manifest = resources ? resources ("manifest_xml", size) : nullptr;
    categories = parseManifestBytes (manifest, size, resources);
}

std::vector<const PresetEntry*> Catalogue::getAllPresets() const
{
    std::vector<const PresetEntry*> all;
    all.reserve (static_cast<size_t> (getTotalPresetCount()));
    for (const auto& category : categories)
        for (const auto& entry : category.presets)
            all.push_back (&entry);
    return all;
}

int Catalogue::getTotalPresetCount() const
{
    size_t total = 0;
    for (const auto& category : categories)
        total += category.presets.size();
    return static_cast<int> (total);
}

const PresetEntry* Catalogue::findByXml (const juce::String& fileName) const
{
    for (const auto& category : categories)
        for (const auto& entry : category.presets)
            if (entry.xml == fileName)
                return &entry;
    return nullptr;
}
} // namespace quarlow::presets
