#pragma once

#include "PresetCategory.h"
#include "PresetEntry.h"
#include "ResourceLookup.h"

#include <juce_core/juce_core.h>
#include <vector>

namespace quarlow::presets
{
// The factory presets as the embedded manifest arranges them. A plain value built from scratch
// by its constructor and never changed afterwards; each owner builds its own, on any thread.
class Catalogue
{
public:
    // Reads the embedded manifest; never fails, at worst leaving no categories.
    Catalogue();

    // The same over another set of resources ("manifest_xml" and the preset files).
    explicit Catalogue (const ResourceLookup& resources);

    // Every entry, categories in order and presets in order within each, unavailable ones
    // included. The pointers live as long as this catalogue, unchanged.
    std::vector<const PresetEntry*> getAllPresets() const;

    // The number of entries of all categories, unavailable ones included.
    int getTotalPresetCount() const;

    // The first entry in manifest order whose file name equals fileName exactly, or null.
    const PresetEntry* findByXml (const juce::String& fileName) const;

    std::vector<Category> categories;
};
} // namespace quarlow::presets
