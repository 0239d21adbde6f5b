/*
 * Finds or makes a component's pixel cache for an area. The caches sit in a reference-counted
 * store among the component's properties, and a counter raised on each call orders them by last
 * use.
 */
#include "ComponentPixelCaches.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace tessik::theme
{
namespace
{
const juce::Identifier storeProperty ("tessikPixelCaches");
constexpr size_t maxCachesPerComponent = 4;

// Lives in the component's properties, so that it goes with the component.
struct Store : juce::ReferenceCountedObject
{
    struct Entry
    {
        juce::Rectangle<float> area;
        std::unique_ptr<PixelCache> cache;
        juce::uint64 lastUse = 0;
    };
    std::vector<Entry> entries;
    juce::uint64 uses = 0;
};
} // namespace

PixelCache& pixelCacheFor (juce::Component& component, const juce::Rectangle<float>& area)
{
    auto& properties = component.getProperties();
    auto* store = dynamic_cast<Store*> (properties[storeProperty].getObject());
    if (store == nullptr)
    {
        store = new Store();
        // The var holds a reference to the store, so the property owns it from here on.
        properties.set (storeProperty, juce::var (store));
    }

    const auto use = ++store->uses;
    // Areas must match exactly, so a resized surface gets a new cache and its old one ages out.
    for (auto& entry : store->entries)
        if (entry.area == area)
        {
            entry.lastUse = use;
            return *entry.cache;
        }

    // A fifth area evicts the least recently used cache, which ends any reference to it that a
    // caller still holds.
    if (store->entries.size() >= maxCachesPerComponent)
        store->entries.erase (std::min_element (store->entries.begin(), store->entries.end(),
                                                [] (const auto& a, const auto& b) { return a.lastUse < b.lastUse; }));
    store->entries.push_back ({ area, std::make_unique<PixelCache>(), use });
    return *store->entries.back().cache;
}
} // namespace tessik::theme
